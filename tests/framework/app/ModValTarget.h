#pragma once
// Marked values for the live value tweaking tests: ModValTest re-reads them from a copy of
// ModValTarget.cpp that it edits.

#include <string>

namespace ModValTarget {

// The source file's name as the marking macro records it.
const char* SourcePath();

int Speed();
double Gravity();
float Scale();
std::string Greeting();
// One marked value in a template, compiled once for each type.
int ScaledInt();
double ScaledDouble();
// The marked value after a string literal, a character literal and comments on its line.
int Hidden();

} // namespace ModValTarget
