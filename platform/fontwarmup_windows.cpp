#include "platform/fontwarmup.h"

// Windows keeps its fonts in the system's own font service: there is nothing to read ahead.
FontWarmUp::FontWarmUp() = default;

FontWarmUp::~FontWarmUp() = default;

void FontWarmUp::wait() {}
