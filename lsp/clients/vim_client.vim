vim9script
# Drives the README's Vim snippet as a user does, headless: the module the environment names
# opened, the cursor put on NAME in LINE, gr and gd typed, the quickfix list and the place gd
# reaches compared with REFERENCES and DEFINITION ("module:line" each, the name standing there);
# then a line put above the module's first, unsaved, and gr typed again. Vim leaves with status
# 0 when the answers agree, 1 with the difference on stderr when not.

def Fail(text: string)
  writefile(['vim client: ' .. $FILE .. ': ' .. text], '/dev/stderr', 'a')
  cquit 1
enddef

# "module:line" of a place, or a note that NAME does not stand at its column.
def Place(buffer: number, line: number, column: number): string
  bufload(buffer)
  var where = fnamemodify(bufname(buffer), ':.') .. ':' .. line
  var text = get(getbufline(buffer, line), 0, '')
  return strpart(text, column - 1) =~# '^' .. $NAME ? where : where .. ' (at "' .. strpart(text, column - 1) .. '")'
enddef

def PutCursor(line: number)
  execute 'buffer' fnameescape($FILE)
  cursor(line, 1)
  if search('\V' .. $NAME, 'cW', line) == 0
    Fail($NAME .. ' is not in line ' .. line)
  endif
enddef

def References(): string
  normal gr
  return getqflist()->mapnew((_, item) => Place(item.bufnr, item.lnum, item.col))->join(' ')
enddef

def Main()
  execute 'edit' fnameescape($FILE)
  PutCursor(str2nr($LINE))
  var references = References()
  if references != $REFERENCES
    Fail('references: ' .. references .. ', not ' .. $REFERENCES)
  endif
  cclose
  PutCursor(str2nr($LINE))
  normal gd
  var definition = Place(bufnr(), line('.'), col('.'))
  if definition != $DEFINITION
    Fail('definition: ' .. definition .. ', not ' .. $DEFINITION)
  endif
  # The places in the edited module one line further down, the others where they were.
  execute 'buffer' fnameescape($FILE)
  append(0, '')
  PutCursor(str2nr($LINE) + 1)
  var moved = split($REFERENCES)->mapnew((_, where) => where =~# '^\V' .. $FILE .. ':'
    ? $FILE .. ':' .. (str2nr(matchstr(where, '\d\+$')) + 1) : where)->join(' ')
  references = References()
  if references != moved
    Fail('references after an edit: ' .. references .. ', not ' .. moved)
  endif
enddef

# Ex mode shows no error: one that stops the questions is told as a difference.
try
  Main()
catch
  Fail(v:exception .. ' (' .. v:throwpoint .. ')')
endtry
qall!
