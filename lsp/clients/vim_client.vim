vim9script
# Drives the README's Vim snippet as a user does, headless: the module the environment names
# opened, the cursor put on NAME in LINE, gr and gd typed, the quickfix list and the place gd
# reaches compared with REFERENCES and DEFINITION ("module:line" each, the name standing there);
# Vim leaves with status 0 when they agree, 1 with the difference on stderr when not.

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

def PutCursor()
  execute 'buffer' fnameescape($FILE)
  cursor(str2nr($LINE), 1)
  if search('\V' .. $NAME, 'cW', str2nr($LINE)) == 0
    Fail($NAME .. ' is not in line ' .. $LINE)
  endif
enddef

execute 'edit' fnameescape($FILE)
PutCursor()
normal gr
var references = getqflist()->mapnew((_, item) => Place(item.bufnr, item.lnum, item.col))->join(' ')
if references != $REFERENCES
  Fail('references: ' .. references .. ', not ' .. $REFERENCES)
endif
cclose
PutCursor()
normal gd
var definition = Place(bufnr(), line('.'), col('.'))
if definition != $DEFINITION
  Fail('definition: ' .. definition .. ', not ' .. $DEFINITION)
endif
qall!
