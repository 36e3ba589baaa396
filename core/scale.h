// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

// The names the scale degrees are taken from.
namespace scale {

// The twelve chromatic names; a note's pitch number is its position + 1.
extern const std::array<QString, 12> kChromaticNames;

}  // namespace scale
