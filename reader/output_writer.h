// The output files of one read: one module-like text file per calling interface and, on request,
// one per common module with its source, written to a folder or to any OutputFiles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/error_text.h"
#include "platform/text.h"
#include "reader/cf_reader.h"
#include "reader/output_files.h"
#include "reader/output_names.h"

namespace tarvik {

/// A common module whose source could not be read: the plain name its file would have had, and
/// the warning that says which module and why.
struct UnreadModule {
  platform::Text fileName;
  platform::Text warning;  ///< "Не прочитан текст общего модуля <name> (<id>). <reason>"
};

/// Writes what a successful read of `reader` found; the reader must outlive the writer, which
/// reads each common module's source from it only as that module's file is written.
class OutputWriter {
 public:
  explicit OutputWriter(CfReader& reader) : reader_(reader) {}

  /// Writes the interface files into `outputDir`.
  bool writeInterfaceFiles(platform::TextView outputDir);
  bool writeInterfaceFiles(OutputFiles& output);
  /// Writes "ОбщийМодуль.<name>.Модуль.txt" with the source of every common module; a module
  /// whose source cannot be read goes into `unread` instead and the others go on. False only
  /// when a file cannot be written.
  bool writeModuleFiles(platform::TextView outputDir, std::vector<UnreadModule>& unread);
  bool writeModuleFiles(OutputFiles& output, std::vector<UnreadModule>& unread);

  const platform::Text& errorText() const { return errorText_.text(); }
  uint32_t filesCreated() const { return filesCreated_; }
  /// Module files written, and whether writeModuleFiles ran at all.
  uint32_t moduleFilesCreated() const { return moduleFilesCreated_; }
  bool wroteModuleFiles() const { return wroteModuleFiles_; }
  /// Files that did not get the plain name of their object, since another file has it.
  const std::vector<RenamedFile>& renamedFiles() const { return renamed_; }

 private:
  bool writeInterfaceFilesTo(OutputFiles& output);
  bool writeModuleFilesTo(OutputFiles& output, std::vector<UnreadModule>& unread);

  CfReader& reader_;
  platform::ErrorText errorText_;
  uint32_t filesCreated_ = 0;
  uint32_t moduleFilesCreated_ = 0;
  bool wroteModuleFiles_ = false;
  std::vector<RenamedFile> renamed_;
};

}  // namespace tarvik
