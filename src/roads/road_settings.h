#pragma once

/// The arithmetic of the road settings and the alignment list, without windows: the entries of the
/// profile, template and cross-section lists, the choice of the road's source across, new profiles and
/// templates with their names, new and deleted alignments, and a vertical profile built from a chain of
/// points.

#include "landxml/document.h"

#include <QString>

#include <vector>

namespace roads {

/// One entry of a list of the road settings: its label and the element it chooses.
template <class T>
struct RoadEntry {
  QString label;
  T* element;
};

/// Every vertical alignment of the road's profiles, labelled by its name, else its profile's, else
/// `unnamed`; with no profile chosen yet, the last entry becomes the road's profile.
std::vector<RoadEntry<lx::ProfAlignQV>> ProfileEntries(lx::AlignmentQV& road, const QString& unnamed);
/// Every grade surface of the document that refers to the road, labelled by its name, else its grade
/// model's, else `unnamed`; the label is written back as the grade surface's name. With no template chosen
/// yet, the last entry becomes the road's template.
std::vector<RoadEntry<lx::GradeSurfaceQV>> TemplateEntries(lx::LXDocQV& document, lx::AlignmentQV& road,
                                                           const QString& unnamed);
/// The labels of the road's cross-section surfaces, each once, in order of first appearance; with none
/// chosen yet, the first becomes the road's.
QStringList CrossSectionLabels(lx::AlignmentQV& road);

/// The road's source across: 0 none (the profile alone), 1 the cross sections, 2 the template, 3 the
/// surface, as the three check boxes show it.
enum class RoadSource : int { ProfileOnly = 0, CrossSections = 1, Template = 2, Surface = 3 };
/// The source after the road was opened or a sub-editor closed: `accepted` and `fromTemplate` as the
/// sub-editor closed. A template tool closed with OK chooses the template; otherwise only a road with one of
/// the two kinds chooses that kind.
[[nodiscard]] RoadSource SourceAfterRefresh(RoadSource current, bool accepted, bool fromTemplate,
                                            const QString& templateText, const QString& xsectText);

/// A new vertical alignment under a profile of the name (made when the road has none), chosen as the
/// road's profile. Null, creating nothing, when that profile already holds a vertical alignment of the name.
lx::ProfAlignQV* NewProfile(lx::AlignmentQV& road, const QString& name);
/// The first "Profile n" name (from `pattern`, counting from `first`) that no profile of the road has.
[[nodiscard]] QString FreeProfileName(const lx::AlignmentQV& road, const QString& pattern, int first);
/// A new template of the name in the document's first grade model (made when there is none), referring to
/// the road, with a zone group for each side (side 2, then side 1), chosen as the road's template. Null,
/// creating nothing, when the grade model already holds a grade surface of that name.
lx::GradeSurfaceQV* NewTemplate(lx::LXDocQV& document, lx::AlignmentQV& road, const QString& name);
/// The first name from `pattern` counting from 1 that no grade surface of the document's first grade model
/// has.
[[nodiscard]] QString FreeTemplateName(lx::LXDocQV& document, const QString& pattern);

/// The alignment group that a list shows when the document has none: one named after the project.
lx::Alignments& EnsureAlignmentGroup(lx::LXDocQV& document, const QString& projectName);
/// A new alignment of the name in the group with one empty CoordGeom; null when the group holds one of
/// that name.
lx::AlignmentQV* NewAlignment(lx::Alignments& group, const QString& name);
/// Deletes the alignment from the group that holds it; the document forgets it as its current alignment.
void DeleteAlignment(lx::LXDocQV& document, lx::AlignmentQV& alignment);

/// A vertical profile of the road from the chain's points: a PVI at each point that has an elevation,
/// stations running on from the chain's start station by the distance from point to point. The new profile
/// and its vertical alignment take the name; it becomes the road's profile. Null when the road already has
/// a profile of that name.
lx::ProfAlignQV* ProfileFromChain(lx::AlignmentQV& road, const lx::Chain& chain, const QString& name);

}  // namespace roads
