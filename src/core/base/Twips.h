#pragma once

namespace tarnex {

// Twips, the unit the print formats and the window layouts are measured in: 1,440 to the inch,
// 567 to the centimetre, 15 to a screen pixel at 96 dots per inch.
constexpr double TwipsPorCm = 567.0;
constexpr double TwipsPorPixel = 15.0;

}  // namespace tarnex
