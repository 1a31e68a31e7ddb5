// The writes that follow a read: interface files, then module files on request.
#include "reader/output_writer.h"

#include <string>

#include "reader/inflate_buffer.h"
#include "reader/interface_files.h"
#include "reader/memory_guard.h"
#include "reader/module_source.h"

namespace tarvik {

// Turns what the reader found into output files, for interfaces and for common modules. The
// overloads taking a folder wrap it in a FolderOutput and pass it to those taking an OutputFiles,
// which run the private methods inside withinMemory with errorText_ for the message. Those private
// methods do the writing and update the counters, and both add to one list of renamed files.
bool OutputWriter::writeInterfaceFiles(platform::TextView outputDir) {
  FolderOutput output(outputDir);
  return writeInterfaceFiles(output);
}

bool OutputWriter::writeInterfaceFiles(OutputFiles& output) {
  return withinMemory(errorText_, [&] { return writeInterfaceFilesTo(output); });
}

bool OutputWriter::writeInterfaceFilesTo(OutputFiles& output) {
  InterfaceFilesWritten written;
  const bool done = tarvik::writeInterfaceFiles(reader_.interfaceRefs(), reader_.interfaceCalls(),
                                                reader_.moduleRefs(), output, written, errorText_);
  // Copied whether or not the write succeeded, so a failed one still leaves its count and renamed
  // files.
  filesCreated_ = written.filesCreated;
  renamed_.insert(renamed_.end(), written.renamed.begin(), written.renamed.end());
  return done;
}

bool OutputWriter::writeModuleFiles(platform::TextView outputDir,
                                    std::vector<UnreadModule>& unread) {
  FolderOutput output(outputDir);
  return writeModuleFiles(output, unread);
}

bool OutputWriter::writeModuleFiles(OutputFiles& output, std::vector<UnreadModule>& unread) {
  return withinMemory(errorText_, [&] { return writeModuleFilesTo(output, unread); });
}

// One file per distinct module: a module listed twice is one module. Two modules of one name
// (or of names that are equal once made safe) get files of their own.
bool OutputWriter::writeModuleFilesTo(OutputFiles& output, std::vector<UnreadModule>& unread) {
  wroteModuleFiles_ = true;
  moduleFilesCreated_ = 0;
  const std::vector<ObjectList::Object>& modules = reader_.moduleRefs().objects();
  std::vector<platform::TextView> names;
  for (const ObjectList::Object& module : modules)
    names.push_back(module.name);
  // Needs every name up front, even of modules that prove unreadable: with "A", "A" and "A (2)",
  // the second file becomes "A (3)".
  FileNamer namer(kModuleFilePrefix, names);
  InflateBuffer buffer(kModuleEntryLimit);
  std::string source;
  for (const ObjectList::Object& module : modules) {
    platform::ErrorText reason;
    if (!reader_.readModuleSource(module.id, buffer, source, reason)) {
      // plainName reserves nothing, so a later module of the same name can still get the plain
      // file name.
      unread.push_back({namer.plainName(module.name),
                        platform::formatText(u"Не прочитан текст общего модуля %s (%s). %s",
                                             {module.name, module.id, reason.text()})});
      continue;
    }
    bool renamed = false;
    const platform::Text fileName = namer.next(module.name, renamed);
    if (!output.begin(fileName, errorText_))
      return false;
    output.write(source);
    if (!output.end(errorText_))
      return false;
    // Counted only after end succeeded, so a file that failed part-way is not included.
    ++moduleFilesCreated_;
    if (renamed)
      renamed_.push_back({u"Общий модуль " + module.name, fileName});
  }
  return true;
}

}  // namespace tarvik
