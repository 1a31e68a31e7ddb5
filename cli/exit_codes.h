// The exit codes of every program of the kit, each under the names that say what it means for
// that program. All follow diff(1): 0 when the work was done and nothing went wrong, 1 when it
// was done and found failures (or, for brenn diff, differences), 2 when it could not be done.
#pragma once

namespace brenn::cli {

/// brenn over module files: every file was parsed; one was not, or a report was not written;
/// the arguments were wrong.
constexpr int kAllParsed = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageError = 2;

/// brenn xref and brenn diff: the arguments were wrong or the inputs could not be used.
constexpr int kTrouble = 2;

/// brenn xref: every module was analysed; one was not, or --fail-on found a problem.
constexpr int kAllAnalysed = 0;
constexpr int kSomeNotAnalysed = 1;
constexpr int kProblemsFound = 1;

/// brenn check: no problem of the --fail-on level was found (one was: kProblemsFound); the
/// arguments were wrong or an input could not be read, so nothing was checked.
constexpr int kNoProblems = 0;
constexpr int kCouldNotCheck = 2;

/// brenn diff: the two versions are the same; they differ.
constexpr int kSame = 0;
constexpr int kDifferent = 1;

}  // namespace brenn::cli

namespace tarvik::cli {

/// tarvik: the container was read and its files written; it was not read or they were not
/// written; the arguments were wrong.
constexpr int kConverted = 0;
constexpr int kNotConverted = 1;
constexpr int kUsageError = 2;

}  // namespace tarvik::cli

namespace cfpack {

/// cfpack: the container was written; it was not; the arguments were wrong.
constexpr int kBuilt = 0;
constexpr int kNotBuilt = 1;
constexpr int kUsageError = 2;

}  // namespace cfpack
