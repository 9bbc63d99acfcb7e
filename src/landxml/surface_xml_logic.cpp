#include "landxml/surface_xml_logic.h"

#include "landxml/design_elements.h"
#include "platform/base/progress.h"

#include <algorithm>
#include <tuple>

namespace lx {

namespace {
/// The user may cancel after this many edges; pumping at every edge would cost more than the work.
constexpr int kPumpEvery = 4096;

bool Cancelled(IProgress* progress, int& countdown) {
  if (--countdown > 0) return false;
  countdown = kPumpEvery;
  return progress != nullptr && progress->IsCancelled();
}
}  // namespace

bool CPointDouble::Less(const CPointDouble& a, const CPointDouble& b) {
  return std::tie(a.m_x, a.m_y, a.m_z) < std::tie(b.m_x, b.m_y, b.m_z);
}

std::uint64_t CLinePtrCollection::Key(std::int64_t u, std::int64_t v) {
  if (u > v) std::swap(u, v);
  return (static_cast<std::uint64_t>(u) << 32) ^ static_cast<std::uint32_t>(v);
}

bool CLinePtrCollection::Contains(std::int64_t u, std::int64_t v) const { return m_keys.count(Key(u, v)) != 0; }

void CLinePtrCollection::Add(const CPointDouble* a, const CPointDouble* b) {
  if (a->m_nId > b->m_nId) std::swap(a, b);
  if (!m_keys.insert(Key(a->m_nId, b->m_nId)).second) return;
  CLinePtr edge;
  edge.first = a;
  edge.second = b;
  m_edges.push_back(edge);
}

void CLinePtrCollection::AddFaceEdges(const CPointDouble* a, const CPointDouble* b, const CPointDouble* c) {
  const CPointDouble* corners[3] = {a, b, c};
  for (int e = 0; e < 3; ++e) {
    const CPointDouble* u = corners[e];
    const CPointDouble* v = corners[(e + 1) % 3];
    if (u == nullptr || v == nullptr || u == v) continue;
    Add(u, v);
  }
}

void CSurfaceXmlLogic::AddPoint(std::int64_t id, double x, double y, double z) {
  auto p = std::make_unique<CPointDouble>();
  p->m_nId = id;
  p->m_x = x;
  p->m_y = y;
  p->m_z = z;
  m_points.push_back(std::move(p));
}

bool CSurfaceXmlLogic::MatchVertices(int count, const double* xs, const double* ys, const double* zs) {
  if (count < 0) return false;
  std::vector<CPointDouble> lib(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    lib[i].m_nId = i;
    lib[i].m_nLibIndex = i;
    lib[i].m_x = xs[i];
    lib[i].m_y = ys[i];
    lib[i].m_z = zs[i];
  }
  // Points at one plan position: the library keeps the first given, so the others pair with it.
  std::vector<std::size_t> order(m_points.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::tie(m_points[a]->m_x, m_points[a]->m_y) < std::tie(m_points[b]->m_x, m_points[b]->m_y);
  });
  std::vector<std::size_t> kept;  // position in m_points of each distinct plan position's first point
  std::vector<std::size_t> groupOf(m_points.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const CPointDouble& p = *m_points[order[k]];
    if (kept.empty() || m_points[kept.back()]->m_x != p.m_x || m_points[kept.back()]->m_y != p.m_y)
      kept.push_back(order[k]);
    groupOf[order[k]] = kept.size() - 1;
  }
  if (kept.size() != lib.size()) return false;
  // The kept points and the library's vertices, both in the order of their coordinates, pair by rank.
  std::vector<std::size_t> rank(kept.size());
  for (std::size_t i = 0; i < rank.size(); ++i) rank[i] = i;
  std::sort(rank.begin(), rank.end(),
            [&](std::size_t a, std::size_t b) { return CPointDouble::Less(*m_points[kept[a]], *m_points[kept[b]]); });
  std::sort(lib.begin(), lib.end(), CPointDouble::Less);
  std::vector<int> libOfGroup(kept.size());
  for (std::size_t i = 0; i < rank.size(); ++i) {
    const std::size_t group = rank[i];
    libOfGroup[group] = lib[i].m_nLibIndex;
    m_libToPos[lib[i].m_nLibIndex] = kept[group];
  }
  for (std::size_t i = 0; i < m_points.size(); ++i) {
    const std::size_t group = groupOf[i];
    m_points[i]->m_nLibIndex = libOfGroup[group];
    m_idToPos[m_points[i]->m_nId] = kept[group];
  }
  return true;
}

const CPointDouble* CSurfaceXmlLogic::VertexByLibraryIndex(int k) const {
  const auto found = m_libToPos.find(k);
  return found == m_libToPos.end() ? nullptr : m_points[found->second].get();
}

const CPointDouble* CSurfaceXmlLogic::PointById(std::int64_t id) const {
  const auto found = m_idToPos.find(id);
  return found == m_idToPos.end() ? nullptr : m_points[found->second].get();
}

int CSurfaceXmlLogic::AddTriangulationEdges(int count, const int* neighbours, const int* ends, IProgress* progress) {
  int countdown = 1;
  for (int j = 0; j < count; ++j) {
    const int from = j == 0 ? 0 : ends[j - 1];
    const int to = ends[j];
    if (to - from < 2) continue;
    const CPointDouble* centre = VertexByLibraryIndex(j);
    const CPointDouble* b = VertexByLibraryIndex(neighbours[from]);
    for (int k = from + 1; k < to; ++k) {
      if (Cancelled(progress, countdown)) return 0;
      const CPointDouble* c = VertexByLibraryIndex(neighbours[k]);
      m_pTinEdges.AddFaceEdges(centre, b, c);
      b = c;
    }
  }
  return 1;
}

int CSurfaceXmlLogic::AddMissingFaceEdges(const Definition& definition, IProgress* progress) {
  const auto& collections = definition.getFaces();
  if (collections.IsEmpty()) return 0;
  const Faces* faces = collections.begin()->value.get();
  if (faces == nullptr) return 0;
  int added = 0;
  int countdown = 1;
  for (const Face& face : faces->Flist) {
    if (face.count < 3) continue;
    if (Cancelled(progress, countdown)) return 0;
    const CPointDouble* corner[3] = {PointById(face.vertices[0]), PointById(face.vertices[1]),
                                     PointById(face.vertices[2])};
    // A face naming a point that the definition does not have is left out.
    if (corner[0] == nullptr || corner[1] == nullptr || corner[2] == nullptr) continue;
    for (int e = 0; e < 3; ++e) {
      const CPointDouble* u = corner[e];
      const CPointDouble* v = corner[(e + 1) % 3];
      if (u == v) continue;
      if (m_pTinEdges.Contains(u->m_nId, v->m_nId) || m_pExtraEdges.Contains(u->m_nId, v->m_nId)) continue;
      m_pExtraEdges.Add(u, v);
      ++added;
    }
  }
  return added;
}

std::vector<std::array<SurfacePoint, 3>> CSurfaceXmlLogic::FaceCorners(const Definition& definition) const {
  std::vector<std::array<SurfacePoint, 3>> corners;
  const auto& collections = definition.getFaces();
  if (collections.IsEmpty() || collections.begin()->value == nullptr) return corners;
  const Faces& faces = *collections.begin()->value;
  corners.reserve(faces.Flist.size());
  for (const Face& face : faces.Flist) {
    if (face.count < 3) continue;
    std::array<SurfacePoint, 4> corner;
    bool known = true;
    for (int k = 0; k < face.count && known; ++k) {
      const CPointDouble* p = PointById(face.vertices[static_cast<std::size_t>(k)]);
      known = p != nullptr;
      if (known) corner[static_cast<std::size_t>(k)] = {p->m_x, p->m_y, p->m_z};
    }
    if (!known) continue;
    corners.push_back({corner[0], corner[1], corner[2]});
    if (face.count == 4) corners.push_back({corner[0], corner[2], corner[3]});  // a four-cornered face, in two
  }
  return corners;
}

}  // namespace lx
