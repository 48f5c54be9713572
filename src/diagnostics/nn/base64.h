#pragma once

#include <string>
#include <string_view>

// Skips line breaks and spaces, and stops at any other character outside the standard alphabet, such as the padding.
// Throws StringError if the bits that do not fill a byte are not all zero.
std::string decodeBase64(std::string_view text);
