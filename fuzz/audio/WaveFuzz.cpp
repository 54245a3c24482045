#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/WaveFile.h"

// Any bytes: the reader refuses or returns whole frames within the decoded bound, in a format
// the players take.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto wave = ParseWave(std::span<const uint8_t>(data, size));
    if (wave) {
        if (!IsPlayableWaveFormat(wave->format) || wave->data.empty() || wave->data.size() > kMaxDecodedWaveBytes ||
            wave->data.size() % wave->format.blockAlign != 0)
            std::abort();
    }
    return 0;
}
