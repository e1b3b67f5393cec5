#pragma once
// The change flags a revision comparison puts on each product; the 3D view's colours and the
// legend of the change-kind buttons read them too.
#include <cstdint>

namespace revision_flag {
inline constexpr uint16_t unchanged = 0x001;
inline constexpr uint16_t deleted = 0x002;
inline constexpr uint16_t added = 0x004;
inline constexpr uint16_t geometry_old = 0x008;
inline constexpr uint16_t geometry_new = 0x010;
inline constexpr uint16_t identity_old = 0x020;
inline constexpr uint16_t identity_new = 0x040;
inline constexpr uint16_t properties_old = 0x080;
inline constexpr uint16_t properties_new = 0x100;
inline constexpr uint16_t changed_mask = 0x1FE;
}  // namespace revision_flag
