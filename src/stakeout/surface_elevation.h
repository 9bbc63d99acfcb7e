#pragma once

/// Cut and fill to a surface of the project's LandXML document: the staking surface is found by its name
/// among every surface group, and its height at a plan position is read from the surface library.

#include "stakeout/guidance.h"

class SurfaceLibrary;

namespace lx {
class LXDocQV;
}

class DocumentSurfaceElevation final : public ISurfaceElevation {
 public:
  /// `library` null: the program's one surface library.
  explicit DocumentSurfaceElevation(const lx::LXDocQV& document, SurfaceLibrary* library = nullptr)
      : m_document(document), m_library(library) {}

  /// Nothing when no surface has that name, when it is not built or when the position lies outside its
  /// faces.
  [[nodiscard]] std::optional<double> ElevationAt(const QString& surface, double easting,
                                                  double northing) const override;

 private:
  const lx::LXDocQV& m_document;
  SurfaceLibrary* m_library;
};
