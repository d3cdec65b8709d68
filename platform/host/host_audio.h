#pragma once
// The host program's audio files and test signal, shared by its commands.
#include <cstddef>
#include <string>
#include <vector>

namespace tvxhost
{

// Two sines per channel under a slow swell; deterministic. Two seconds unless frames is given.
std::vector<std::vector<float>> testSignal(double rate, int channels, size_t frames = 0);

// Writes 32-bit float WAV through a temporary file, so a failure leaves no partial output.
bool writeOutput(const std::string& path, const std::vector<std::vector<float>>& out, double rate,
                 std::string& error);

} // namespace tvxhost
