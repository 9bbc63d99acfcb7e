#pragma once
/// The values that the monkey types: what a hurried or careless user might put into a field, and what a
/// field must survive: numbers out of every range, empty, huge, non-Latin text, separators of the files.
#include <QString>

#include <random>

/// One value, chosen by `random`.
[[nodiscard]] QString OddValue(std::mt19937_64& random);
