// The in-memory read: tarvik's read and writes, with the files collected instead of written.
#include "reader/configuration_modules.h"

#include "reader/cf_reader.h"
#include "reader/output_files.h"

namespace tarvik {

bool readConfigurationModules(platform::TextView cfPath, ConfigurationModules& modules,
                              platform::ErrorText& error) {
  modules = {};
  MemoryOutput commonModules(modules.commonModules);
  MemoryOutput interfaces(modules.interfaces);
  CfReader reader;
  if (reader.read(cfPath) && reader.writeModuleFiles(commonModules, modules.warnings) &&
      reader.writeInterfaceFiles(interfaces))
    return true;
  error.assign(reader.errorText());
  return false;
}

}  // namespace tarvik
