-- Drives the README's Neovim snippet as a user does, headless: the module the environment names
-- opened (the snippet's autocommand starts and attaches the client), the cursor put on NAME in
-- LINE, vim.lsp.buf.references() and vim.lsp.buf.definition() called as their mappings call them,
-- and the quickfix list and the place the definition reaches compared with REFERENCES and
-- DEFINITION ("module:line" each; the definition's name standing there). Neovim leaves with status 0 when
-- they agree, 1 with the difference on stderr when not.
local env = vim.env

local function fail(text)
  io.stderr:write('neovim client: ' .. env.FILE .. ': ' .. text .. '\n')
  vim.cmd('cquit 1')
end

-- Each answer is handled by Neovim's own handler; the test only learns that it has run.
local answered = {}
for _, method in ipairs({'textDocument/definition', 'textDocument/references'}) do
  local handle = vim.lsp.handlers[method]
  vim.lsp.handlers[method] = function(...)
    handle(...)
    answered[method] = true
  end
end

local function await(method)
  if not vim.wait(20000, function() return answered[method] end, 20) then
    fail(method .. ': no answer')
  end
end

-- "module:line" of the cursor, or a note that NAME does not stand at it.
local function cursor_place()
  local line, column = unpack(vim.api.nvim_win_get_cursor(0))
  local where = vim.fn.expand('%:.') .. ':' .. line
  local rest = vim.api.nvim_get_current_line():sub(column + 1)
  return rest:sub(1, #env.NAME) == env.NAME and where or where .. ' (at "' .. rest .. '")'
end

local function put_cursor()
  vim.cmd('buffer ' .. vim.fn.fnameescape(env.FILE))
  local column = vim.fn.getline(tonumber(env.LINE)):find(env.NAME, 1, true)
  if not column then
    fail(env.NAME .. ' is not in line ' .. env.LINE)
  end
  vim.api.nvim_win_set_cursor(0, {tonumber(env.LINE), column - 1})
end

vim.cmd('edit ' .. vim.fn.fnameescape(env.FILE))
if not vim.wait(20000, function()
  local clients = vim.lsp.buf_get_clients(0)
  return next(clients) ~= nil and select(2, next(clients)).initialized
end, 20) then
  fail('the snippet attached no client that got through initialize')
end
put_cursor()
vim.lsp.buf.references()
await('textDocument/references')
-- Neovim sorts the list by module and line, where the server puts the definition first. Its
-- columns are left out: Neovim 0.7 reads a module it has not opened from the file, byte-order
-- mark and all, and so places an entry on such a module's first line one character late.
local places, expected = {}, vim.split(env.REFERENCES, ' ')
for _, item in ipairs(vim.fn.getqflist()) do
  table.insert(places, vim.fn.fnamemodify(vim.fn.bufname(item.bufnr), ':.') .. ':' .. item.lnum)
end
table.sort(places)
table.sort(expected)
if table.concat(places, ' ') ~= table.concat(expected, ' ') then
  fail('references: ' .. table.concat(places, ' ') .. ', not ' .. table.concat(expected, ' '))
end
vim.cmd('cclose')
put_cursor()
vim.lsp.buf.definition()
await('textDocument/definition')
local definition = cursor_place()
if definition ~= env.DEFINITION then
  fail('definition: ' .. definition .. ', not ' .. env.DEFINITION)
end
vim.cmd('qall!')
