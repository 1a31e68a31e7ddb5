' Analyses every module file (*.txt) of a folder with the brennparser add-in, called by the
' Russian names of its members, and writes one line per module into a report: everything the
' members return, as JSON in the form that brenn --json prints.
'
'   cscript //nologo analyse_folder.vbs FOLDER REPORT [COMMON-MODULE...]
'
' Each COMMON-MODULE is registered before the analysis, so that calls of its procedures are
' found. The report is written in UTF-16. cscript reads a script in the ANSI code page, so this
' file must be saved in Windows-1251 to keep its Cyrillic names (the build writes such a copy).
Option Explicit

Dim arguments, files, parser, report, i, file
Set arguments = WScript.Arguments
If arguments.Count < 2 Then
  WScript.Echo "usage: cscript //nologo analyse_folder.vbs FOLDER REPORT [COMMON-MODULE...]"
  WScript.Quit 2
End If

Set files = CreateObject("Scripting.FileSystemObject")
Set parser = CreateObject("AddIn.BrennParser")
For i = 2 To arguments.Count - 1
  parser.ДобавитьИмяОбщегоМодуля arguments(i)
Next

Set report = files.CreateTextFile(arguments(1), True, True)
For Each file In files.GetFolder(arguments(0)).Files
  If LCase(files.GetExtensionName(file.Name)) = "txt" Then
    report.WriteLine ModuleReport(file.Path)
  End If
Next
report.Close

' The analysis of one module: all contexts, string references and calls included.
Function ModuleReport(path)
  Dim parsed, digest, out
  ' The add-in gives VARIANT_TRUE for true, so the comparison with True holds.
  parsed = (parser.ПрочитатьФайл(path, 7, True) = True)
  digest = parser.МодульХэш
  out = "{" & Field("file", Text(path)) & "," & Field("parsed", Flag(parsed)) & "," & _
        Field("error", Text(parser.ПолучитьТекстОшибки)) & "," & _
        Field("moduleMD5", Text(digest)) & "," & Field("warnings", Warnings()) & "," & _
        Field("functions", Functions())
  ' Without a model (the file could not be read) there are no blocks.
  If digest = "" Then
    out = out & "," & Field("startBlock", "null") & "," & Field("endBlock", "null")
  Else
    out = out & "," & Field("startBlock", Block(True)) & "," & Field("endBlock", Block(False))
  End If
  ModuleReport = out & "," & Field("strings", Strings()) & "," & Field("calls", Calls()) & "}"
End Function

Function Warnings()
  Dim out, i
  For i = 0 To parser.ПредупрежденияКоличество - 1
    out = Separated(out, Text(parser.Предупреждение(i)))
  Next
  Warnings = "[" & out & "]"
End Function

Function Functions()
  Dim out, i
  For i = 0 To parser.ФункцииКоличество - 1
    parser.ФункцияПолучитьИнформацию i
    out = Separated(out, "{" & Field("name", Text(parser.ФункцияИмя)) & "," & _
          Field("isFunction", Flag(parser.ФункцияЭтоФункция)) & "," & _
          Field("isExport", Flag(parser.ФункцияЭкспортная)) & "," & _
          Field("flags", parser.ФункцияФлаги) & "," & _
          Field("directive82", parser.ФункцияДирективы82) & "," & _
          Field("lexemStart", parser.ФункцияЛексемаНачало) & "," & _
          Field("lexemDeclarationFinish", parser.ФункцияЛексемаОкончаниеОписания) & "," & _
          Field("lexemFinish", parser.ФункцияЛексемаОкончание) & "," & _
          Field("lineStart", parser.ФункцияНомерСтрокиНачало) & "," & _
          Field("lineDeclarationFinish", parser.ФункцияНомерСтрокиОкончаниеОписания) & "," & _
          Field("lineFinish", parser.ФункцияНомерСтрокиОкончание) & "," & _
          Field("md5", Text(parser.ФункцияХэш)) & "," & _
          Field("parameters", FunctionParameters()) & "}")
  Next
  Functions = "[" & out & "]"
End Function

' The parameters of the selected procedure or function.
Function FunctionParameters()
  Dim out, i
  For i = 0 To parser.ФункцияПараметрыКоличество - 1
    out = Separated(out, "{" & Field("name", Text(parser.ФункцияПараметрИмя(i))) & "," & _
          Field("defaultValue", Text(parser.ФункцияПараметрЗначениеПоУмолчанию(i))) & "," & _
          Field("byValue", Flag(parser.ФункцияПараметрПоЗначению(i))) & "}")
  Next
  FunctionParameters = "[" & out & "]"
End Function

' The code before the first definition (ofStart True) or after the last one.
Function Block(ofStart)
  Block = "{" & Field("exists", Flag(parser.БлокСуществует(ofStart))) & "," & _
          Field("lexemStart", parser.БлокЛексемаНачало(ofStart)) & "," & _
          Field("lexemFinish", parser.БлокЛексемаОкончание(ofStart)) & "," & _
          Field("lineStart", parser.БлокНомерСтрокиНачало(ofStart)) & "," & _
          Field("lineFinish", parser.БлокНомерСтрокиОкончание(ofStart)) & "," & _
          Field("md5", Text(parser.БлокХэш(ofStart))) & "}"
End Function

Function Strings()
  Dim out, i
  For i = 0 To parser.СтрокиКоличество - 1
    parser.СтрокаПолучитьИнформацию i
    out = Separated(out, "{" & Field("value", Text(parser.СтрокаЗначение)) & "," & _
          Field("lexem", parser.СтрокаЛексема) & "," & _
          Field("line", parser.СтрокаНомерСтроки) & "}")
  Next
  Strings = "[" & out & "]"
End Function

Function Calls()
  Dim out, i, j, texts
  For i = 0 To parser.ВызовыКоличество - 1
    parser.ВызовПолучитьИнформацию i
    texts = ""
    For j = 0 To parser.ВызовПараметрыКоличество - 1
      texts = Separated(texts, Text(parser.ВызовПараметр(j)))
    Next
    out = Separated(out, "{" & Field("name", Text(parser.ВызовИмя)) & "," & _
          Field("type", parser.ВызовТип) & "," & Field("cycle", parser.ВызовЦикл) & "," & _
          Field("lexem", parser.ВызовЛексема) & "," & _
          Field("line", parser.ВызовНомерСтроки) & "," & _
          Field("needResult", Flag(parser.ВызовТребуетРезультат)) & "," & _
          Field("asFunction", Flag(parser.ВызовКакФункция)) & "," & _
          Field("parameters", "[" & texts & "]") & "}")
  Next
  Calls = "[" & out & "]"
End Function

Function Field(name, value)
  Field = """" & name & """:" & value
End Function

Function Separated(list, item)
  If list = "" Then
    Separated = item
  Else
    Separated = list & "," & item
  End If
End Function

Function Flag(value)
  If value Then
    Flag = "true"
  Else
    Flag = "false"
  End If
End Function

' A JSON string: quotes, backslashes and control characters escaped, all else as it stands.
Function Text(value)
  Dim out, code
  out = Replace(Replace(value, "\", "\\"), """", "\""")
  For code = 0 To 31
    out = Replace(out, Chr(code), "\u00" & Right("0" & LCase(Hex(code)), 2))
  Next
  Text = """" & out & """"
End Function
