// CRC-32 (the polynomial of zip and PNG): catches every change of up to four bytes in a
// row, so any one damaged byte of a file is always found.
#pragma once

#include <cstdint>
#include <string_view>

namespace idle {

std::uint32_t crc32(std::string_view data);

}  // namespace idle
