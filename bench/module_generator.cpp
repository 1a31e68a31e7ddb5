// Placeholder until the generator lands.
#include "bench/module_generator.h"

namespace bench {

std::string generateModule(size_t bytes) { return std::string(bytes, ' '); }

}  // namespace bench
