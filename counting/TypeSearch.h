#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace folvane {

inline constexpr std::string_view typeKey = "/Type";
inline constexpr std::ptrdiff_t typeKeyLength = static_cast<std::ptrdiff_t>(typeKey.size());

// The first "/Type" that begins at or after from and ends by end, or end when there is none.
using TypeFinder = const char* (*)(const char* from, const char* end);

// Works everywhere; also finishes the blocks too short for the vector searches.
const char* findTypePortable(const char* from, const char* end);

#if defined(__x86_64__)
const char* findTypeSse2(const char* from, const char* end);
const char* findTypeAvx2(const char* from, const char* end);
#endif

// The fastest search this processor can run, chosen once.
TypeFinder fastestTypeFinder();

// Every search this processor can run, with its name, so that each one can be checked.
std::vector<std::pair<const char*, TypeFinder>> usableTypeFinders();

} // namespace folvane
