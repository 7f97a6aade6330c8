#pragma once
// What a screen reader learns of the skinned controls, which draw themselves: a picture
// button is a button, a toggle (checked while chosen) or one of a group of which one is chosen
// (a radio button); a picture slider is a slider with its value and range. Names come from the
// texts a sighted person reads (caption, else the name given, else the tooltip); a button's
// tooltip, when it says more than the name, is its description.
namespace raderu {

// Makes Qt ask this program for the accessibility of its picture buttons and sliders; the
// controls call it themselves when they are made.
void InstallSkinAccessibility();

}  // namespace raderu
