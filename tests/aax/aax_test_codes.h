#pragma once
// Four-character codes the description uses, written out as numbers.
#include <cstdint>

constexpr uint32_t kQQQQ = 0x51515151;
constexpr uint32_t kORVL = 0x4F52564C;
constexpr uint32_t kTvMN = 0x54764D4E;
constexpr uint32_t kTvST = 0x54765354;
constexpr uint32_t kGRML = 0x67724D4C;
constexpr uint32_t kGRMR = 0x67724D52;
