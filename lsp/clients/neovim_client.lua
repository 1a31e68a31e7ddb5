-- Neovim's own client on the server, headless: the module the environment names opened, its
-- definition and references asked at a call, the answers compared with those expected, and
-- Neovim left with status 0 when they agree, 1 with the difference on stderr when not.
-- The environment: BRENN, ROOT, FILE, LINE and CHARACTER of the call (0-based), DEFINITION
-- ("relative/path:line") and REFERENCES (the same, space-separated, in order).
local env = vim.env

local function fail(text)
  io.stderr:write('neovim client: ' .. text .. '\n')
  vim.cmd('cquit 1')
end

local function where(location)
  local file = vim.uri_to_fname(location.uri or location.targetUri)
  local range = location.range or location.targetSelectionRange
  return file:sub(#env.ROOT + 2) .. ':' .. range.start.line
end

local function ask(method, extra)
  local params = vim.lsp.util.make_position_params()
  params.position = {line = tonumber(env.LINE), character = tonumber(env.CHARACTER)}
  for key, value in pairs(extra or {}) do
    params[key] = value
  end
  local answers, failure = vim.lsp.buf_request_sync(0, method, params, 20000)
  if not answers then
    fail(method .. ': ' .. tostring(failure))
  end
  for _, answer in pairs(answers) do
    if answer.error then
      fail(method .. ': ' .. vim.inspect(answer.error))
    end
    return answer.result
  end
  fail(method .. ': no answer')
end

local client = vim.lsp.start_client({
  name = 'brenn',
  cmd = {env.BRENN, 'lsp'},
  root_dir = env.ROOT,
})
if not client then
  fail('the server did not start')
end
vim.cmd('edit ' .. vim.fn.fnameescape(env.ROOT .. '/' .. env.FILE))
vim.lsp.buf_attach_client(0, client)
if not vim.wait(20000, function()
  local c = vim.lsp.get_client_by_id(client)
  return c ~= nil and c.initialized
end, 20) then
  fail('initialize got no answer')
end

local definition = ask('textDocument/definition')
if vim.tbl_islist(definition) then
  definition = definition[1]
end
if not definition or where(definition) ~= env.DEFINITION then
  fail('definition: ' .. (definition and where(definition) or 'none') .. ', not ' .. env.DEFINITION)
end
local references = ask('textDocument/references', {context = {includeDeclaration = true}})
local places = {}
for _, location in ipairs(references or {}) do
  table.insert(places, where(location))
end
if table.concat(places, ' ') ~= env.REFERENCES then
  fail('references: ' .. table.concat(places, ' ') .. ', not ' .. env.REFERENCES)
end
vim.lsp.stop_client(client)
vim.wait(5000, function() return vim.lsp.get_client_by_id(client) == nil end, 20)
vim.cmd('qall!')
