// Prints the exported procedures and functions of modules, read through the brennparser add-in
// by the English names of its members; with /report:FILE it also writes everything the members
// return for each module into FILE, one line each, as JSON in the form that brenn --json prints.
//
//   cscript //nologo //E:jscript exported_procedures.js [/common:NAME]... [/report:FILE] MODULE...
//
// Each /common:NAME registers a common module before the analysis, so that calls of its
// procedures are found. The report is written in UTF-16.

var parser = new ActiveXObject("AddIn.BrennParser");
var modules = [];
var reportPath = null;
for (var i = 0; i < WScript.Arguments.length; ++i) {
  var argument = WScript.Arguments.Item(i);
  if (argument.indexOf("/common:") == 0) {
    parser.AddNameCommonModule(argument.substring(8));
  } else if (argument.indexOf("/report:") == 0) {
    reportPath = argument.substring(8);
  } else {
    modules.push(argument);
  }
}
if (modules.length == 0) {
  WScript.Echo("usage: cscript //nologo //E:jscript exported_procedures.js " +
               "[/common:NAME]... [/report:FILE] MODULE...");
  WScript.Quit(2);
}

var report = null;
if (reportPath != null) {
  report = new ActiveXObject("Scripting.FileSystemObject").CreateTextFile(reportPath, true, true);
}
var failed = false;
for (var m = 0; m < modules.length; ++m) {
  // All contexts, string references and calls included.
  var parsed = parser.ParseFile(modules[m], 7, true);
  if (parsed) {
    printExports(modules[m]);
  } else {
    WScript.Echo(modules[m] + ": " + parser.GetError());
    failed = true;
  }
  if (report != null) {
    report.WriteLine(moduleReport(modules[m], parsed));
  }
}
if (report != null) {
  report.Close();
}
WScript.Quit(failed ? 1 : 0);

// One line per exported definition: "Function Name(Val A, B = 1)".
function printExports(module) {
  WScript.Echo(module + ":");
  for (var i = 0; i < parser.FunctionsCount(); ++i) {
    parser.GetFunctionInfo(i);
    if (!parser.FunctionItsExport()) {
      continue;
    }
    var parameters = [];
    for (var p = 0; p < parser.FunctionParameters(); ++p) {
      var byValue = parser.FunctionParametrByValue(p) ? "Val " : "";
      var defaultValue = parser.FunctionParametrDefaultValue(p);
      parameters.push(byValue + parser.FunctionParametrName(p) +
                      (defaultValue != "" ? " = " + defaultValue : ""));
    }
    WScript.Echo("  " + (parser.FunctionItsFunction() ? "Function " : "Procedure ") +
                 parser.FunctionName() + "(" + parameters.join(", ") + ")");
  }
}

function moduleReport(module, parsed) {
  var digest = parser.ModuleMD5();
  // Without a model (the file could not be read) there are no blocks.
  var blocks = digest == "" ? ["null", "null"] : [block(true), block(false)];
  return "{" + [
    field("file", text(module)), field("parsed", String(parsed)),
    field("error", text(parser.GetError())), field("moduleMD5", text(digest)),
    field("warnings", list(parser.WarningsCount(), function(i) {
      return text(parser.Warning(i));
    })),
    field("functions", list(parser.FunctionsCount(), definition)),
    field("startBlock", blocks[0]), field("endBlock", blocks[1]),
    field("strings", list(parser.StringsCount(), stringReference)),
    field("calls", list(parser.CallsCount(), call))
  ].join(",") + "}";
}

function definition(index) {
  parser.GetFunctionInfo(index);
  return "{" + [
    field("name", text(parser.FunctionName())),
    field("isFunction", String(parser.FunctionItsFunction())),
    field("isExport", String(parser.FunctionItsExport())),
    field("flags", parser.FunctionFlags()), field("directive82", parser.FunctionDirectiv82()),
    field("lexemStart", parser.FunctionLexemStart()),
    field("lexemDeclarationFinish", parser.FunctionLexemDeclarationFinish()),
    field("lexemFinish", parser.FunctionLexemFinish()),
    field("lineStart", parser.FunctionLineStart()),
    field("lineDeclarationFinish", parser.FunctionLineDeclarationFinish()),
    field("lineFinish", parser.FunctionLineFinish()), field("md5", text(parser.FunctionMD5())),
    field("parameters", list(parser.FunctionParameters(), function(i) {
      return "{" + [
        field("name", text(parser.FunctionParametrName(i))),
        field("defaultValue", text(parser.FunctionParametrDefaultValue(i))),
        field("byValue", String(parser.FunctionParametrByValue(i)))
      ].join(",") + "}";
    }))
  ].join(",") + "}";
}

// The code before the first definition (ofStart true) or after the last one.
function block(ofStart) {
  return "{" + [
    field("exists", String(parser.BlockExists(ofStart))),
    field("lexemStart", parser.BlockLexemStart(ofStart)),
    field("lexemFinish", parser.BlockLexemFinish(ofStart)),
    field("lineStart", parser.BlockLineStart(ofStart)),
    field("lineFinish", parser.BlockLineFinish(ofStart)),
    field("md5", text(parser.BlockMD5(ofStart)))
  ].join(",") + "}";
}

function stringReference(index) {
  parser.GetStringInfo(index);
  return "{" + [
    field("value", text(parser.StringValue())), field("lexem", parser.StringLexem()),
    field("line", parser.StringLine())
  ].join(",") + "}";
}

function call(index) {
  parser.GetCallInfo(index);
  return "{" + [
    field("name", text(parser.CallName())), field("type", parser.CallType()),
    field("cycle", parser.CallCycle()), field("lexem", parser.CallLexem()),
    field("line", parser.CallLine()), field("needResult", String(parser.CallNeedResult())),
    field("asFunction", String(parser.CallAsFunction())),
    field("parameters", list(parser.CallParameters(), function(i) {
      return text(parser.CallParametr(i));
    }))
  ].join(",") + "}";
}

function field(name, value) {
  return "\"" + name + "\":" + value;
}

function list(count, item) {
  var items = [];
  for (var i = 0; i < count; ++i) {
    items.push(item(i));
  }
  return "[" + items.join(",") + "]";
}

// A JSON string: quotes, backslashes and control characters escaped, all else as it stands.
function text(value) {
  return "\"" + value.replace(/[\\"\x00-\x1f]/g, function(c) {
    if (c == "\\" || c == "\"") {
      return "\\" + c;
    }
    return "\\u00" + (c.charCodeAt(0) < 16 ? "0" : "") + c.charCodeAt(0).toString(16);
  }) + "\"";
}
