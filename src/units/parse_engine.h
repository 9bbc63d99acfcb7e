#pragma once

/// The typed-value reader behind every distance, station, angle and direction field. A field accepts more
/// than a plain number: a value with its unit ("12.5ft"), feet, inches and fractions, degrees, minutes and
/// seconds in several spellings, quadrant bearings ("s45w"), one operation between two values ("10/2"), and
/// recalls from stored points with the range mark: "1..2" (distance or direction between two points) and
/// "1..2..3" (the sum of two distances, or the angle at point 2 turned clockwise from 1 to 3).
///
/// The reader cuts the text into words, asks the word readers what each word can mean, keeps every possible
/// reading as a separate candidate, and evaluates the first candidate that forms a complete expression:
///
///   value | value op value | p..p | value op p..p | p..p op value | p..p..p
///   p..p..p op value | value op p..p..p | p..p op p..p
///
/// with op one of + - * /, at most one operator, no precedence and no parentheses. Results are in the
/// engine's output unit.

#include "platform/survey/pnt.h"

#include <QString>

#include <optional>
#include <vector>

class CSurveyUtility;
class IPointLookup;

/// What a word of a candidate is.
enum class WordKind : int {
  Unclassified = 0,
  Unreadable = 1,  ///< No reading was possible.
  Range = 2,       ///< The range mark "..".
  Plus = 4,
  Minus = 5,
  Times = 6,
  Divide = 7,
  Point = 8,               ///< A stored point.
  Angle = 9,               ///< An angle or direction.
  QuadrantDirection = 10,  ///< A direction typed as quadrant digit and angle.
  Distance = 11,
  Station = 12,
};

/// How the values of a text are read.
enum class ReadingMode : int {
  Angle = 0,
  QuadrantDirection = 1,  ///< A direction that may be typed as quadrant digit and angle.
  Distance = 2,
  Station = 3,
};

/// One word of a candidate reading.
struct CParseWord {
  QString text;
  WordKind kind = WordKind::Unclassified;
  std::optional<Pnt> point;   ///< The stored point, for kind Point.
  double value = kUndefined;  ///< The number in the output unit, for the value kinds.

  [[nodiscard]] bool IsValue() const;
  [[nodiscard]] bool IsOperator() const;
  /// Left op right for the operator kinds; nothing for any other kind.
  [[nodiscard]] std::optional<double> Apply(double left, double right) const;

  friend bool operator==(const CParseWord&, const CParseWord&) = default;
};

/// One candidate reading of the whole text.
class CParseChain {
 public:
  std::vector<CParseWord> words;

  /// Whether every word is classified and readable and the kinds follow one of the forms of the grammar.
  [[nodiscard]] bool MatchesForm() const;
  /// Replaces the word at `index` by the words of another chain.
  void ReplaceWord(std::size_t index, const std::vector<CParseWord>& replacement);
  /// Whether the candidate holds a range: a range mark, or an unclassified word with ".." in it.
  [[nodiscard]] bool HoldsRange() const;

  friend bool operator==(const CParseChain&, const CParseChain&) = default;
};

/// One evaluation of a typed text; made for the call and dropped after it.
class CParseEngine {
 public:
  /// `points` may be null: then no recall can be made.
  CParseEngine(const CSurveyUtility& utility, const IPointLookup* points);
  virtual ~CParseEngine() = default;

  /// A distance (units of 0: the current distance unit), or a station when arithmetic is off. True with
  /// the result written; false with the error text written when `error` is given.
  bool EvaluateDistance(const QString& text, double* result, QString* error, int inputUnit, int outputUnit,
                        bool allowRecall, bool allowArithmetic);
  /// An angle or direction: an input unit of 0 is the current angle unit, an output unit of 0 decimal
  /// degrees. Directions may be typed as quadrant digit and angle when `quadrantBearingsShown` is set and
  /// the field is not an angle.
  bool EvaluateAngle(const QString& text, double* result, QString* error, int inputUnit, int outputUnit,
                     bool quadrantBearingsShown, bool allowRecall, bool allowArithmetic, bool isAngle);
  /// The evaluation itself, in the units already set.
  bool Evaluate(ReadingMode mode, const QString& text, double* result, QString* error, bool allowRecall,
                bool allowArithmetic);

  void SetUnits(int inputUnit, int outputUnit) {
    m_inputUnit = inputUnit;
    m_outputUnit = outputUnit;
  }
  /// Whether arithmetic is allowed in the evaluation under way; the angle reader needs it.
  void SetArithmeticAllowed(bool allowed) { m_allowArithmetic = allowed; }

  // Word readers. Each returns the value in the output unit, or nothing when the word cannot be read.
  [[nodiscard]] std::optional<double> ParseDistanceText(const QString& text) const;
  [[nodiscard]] std::optional<double> ParseAngleText(const QString& text) const;
  [[nodiscard]] std::optional<double> ReadDistanceWord(const QString& word) const;
  [[nodiscard]] std::optional<double> ReadStationWord(const QString& word) const;
  /// A quadrant digit and an angle ('245' is 135 degrees), giving kind QuadrantDirection; any other angle
  /// text gives kind Angle.
  [[nodiscard]] std::optional<CParseWord> ReadQuadrantDigitWord(const CParseWord& word) const;

  /// Every reading of one word, in order: the reader of the mode, then (with `tryPoint`) a stored point.
  [[nodiscard]] std::vector<CParseWord> InterpretWord(ReadingMode mode, bool tryPoint, const CParseWord& word) const;

 private:
  [[nodiscard]] std::vector<std::vector<CParseWord>> SplitWord(const CParseWord& word, bool allowRecall,
                                                               bool allowArithmetic) const;
  void Fork(std::size_t chain, std::size_t word, const std::vector<std::vector<CParseWord>>& alternatives);
  [[nodiscard]] std::optional<double> EvaluateChain(ReadingMode mode, const CParseChain& chain) const;
  [[nodiscard]] std::optional<double> Recall(ReadingMode mode, const CParseWord& a, const CParseWord& b) const;
  [[nodiscard]] std::optional<double> Recall(ReadingMode mode, const CParseWord& a, const CParseWord& b,
                                             const CParseWord& c) const;
  [[nodiscard]] QString ErrorText(ReadingMode mode, const QString& text) const;

  const CSurveyUtility& m_utility;
  const IPointLookup* m_points;
  std::vector<CParseChain> m_chains;
  int m_inputUnit = 0;
  int m_outputUnit = 0;
  bool m_allowArithmetic = true;
  /// Degrees from a typed bearing or cardinal letter, which names its direction outright, to the direction as
  /// the evaluation reads it: 180 when a direction is read in a project that shows south azimuths.
  double m_bearingToShown = 0;
};
