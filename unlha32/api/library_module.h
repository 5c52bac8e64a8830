// Optional modules that sit beside libunlha32.so and are loaded only when
// needed, so that listing and extracting never pay for Qt.
#pragma once

namespace unlha32 {

// Loads `fileName` from the folder that holds this library (once; it stays
// loaded for the life of the process) and returns the address of `symbol`,
// or nullptr when the module or the symbol is missing.
void *LoadModuleSymbol(const char *fileName, const char *symbol);

}  // namespace unlha32
