// Fuzz target: cfpack's parser of configuration descriptions on arbitrary text, and the container
// it builds from whatever it accepts, read back and written out as tarvik does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/container_run.h"
#include "reader/writer/cf_writer.h"
#include "reader/writer/configuration.h"
#include "reader/writer/description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cfpack::Configuration configuration;
  std::string error;
  if (!cfpack::parseDescription(std::string_view(reinterpret_cast<const char*>(data), size),
                                configuration, error)) {
    // A refused description always names the line at fault.
    if (error.rfind("line ", 0) != 0)
      __builtin_trap();
    return 0;
  }
  // Every call the parser accepted names a module declared before it.
  for (const cfpack::ConfigInterface& interfaceSpec : configuration.interfaces) {
    for (const cfpack::ConfigCall& call : interfaceSpec.calls) {
      if (call.module >= configuration.modules.size())
        __builtin_trap();
    }
  }
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, configuration);
  std::string problem;
  if (!writer.checkLayout(problem))
    return 0;
  fuzz::readAndWrite(writer.build().bytes);
  return 0;
}
