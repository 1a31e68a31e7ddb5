// The in-memory read: tarvik's read and writes, with the files collected instead of written.
#include "reader/configuration_modules.h"

#include "reader/cf_reader.h"
#include "reader/output_files.h"
#include "reader/output_writer.h"

namespace tarvik {

bool readConfigurationModules(platform::TextView cfPath, ConfigurationModules& modules,
                              platform::ErrorText& error) {
  modules = {};
  MemoryOutput commonModules(modules.commonModules);
  MemoryOutput interfaces(modules.interfaces);
  CfReader reader(EntryCount::kFromTable);
  if (!reader.read(cfPath)) {
    error.assign(reader.errorText());
    return false;
  }
  OutputWriter writer(reader);
  if (writer.writeModuleFiles(commonModules, modules.unread) &&
      writer.writeInterfaceFiles(interfaces))
    return true;
  error.assign(writer.errorText());
  return false;
}

}  // namespace tarvik
