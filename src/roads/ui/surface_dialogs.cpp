#include "roads/ui/surface_dialogs.h"

#include "landxml/document.h"
#include "map/model.h"
#include "map/ui/texts.h"
#include "platform/base/format.h"
#include "platform/surface/surface_library.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "roads/surface_volumes.h"
#include "roads/texts.h"
#include "ui/application.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/text_viewer.h"
#include "units/survey_utility.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>

using lx::SurfaceQV;
using lx::SurfacesQV;

namespace {

constexpr int kImageIcons[] = {2843, 2841, 2842, 2844};  // Off, on, partly on, group.
const QString kUserSurfaces = QStringLiteral("User Surfaces");

QIcon TreeIcon(SurfaceImage image) {
  const int pixels = App().GetHiDpi().ScaleX(16);
  return QIcon(IconPixmap(kImageIcons[static_cast<int>(image)], pixels, QColor(Qt::black)));
}

/// A message box of icon kind 4 with OK.
void Message(const QString& title, const QString& message, QWidget* parent) {
  CPrompt prompt(title, 4, parent);
  prompt.Show(message);
}

QString SurfaceFilter() { return QStringLiteral("*.twb"); }

}  // namespace

void FillSurfaceList(CComboEx& list, ISurfaceHost& host) {
  list.clear();
  int selected = -1;
  for (const SurfaceListEntry& entry : BuiltSurfaces(host.Document(), host.ActiveSurface(), selected))
    list.AddItem(entry.name, reinterpret_cast<std::intptr_t>(entry.surface));
  if (list.count() > 0) {
    list.setEnabled(true);
    list.setCurrentIndex(selected >= 0 ? selected : 0);
  } else {
    list.setEnabled(false);
  }
}

SurfaceQV* SelectedSurface(const CComboEx& list) {
  if (list.currentIndex() < 0) return nullptr;
  return reinterpret_cast<SurfaceQV*>(list.currentData().value<qlonglong>());
}

void DropSurfaces(CComboEx& list, const std::vector<const lx::SurfaceQV*>& gone) {
  const bool hadSelection = list.currentIndex() >= 0;
  for (int i = list.count() - 1; i >= 0; --i) {
    const auto* surface = reinterpret_cast<const SurfaceQV*>(list.itemData(i).value<qlonglong>());
    if (std::find(gone.begin(), gone.end(), surface) != gone.end()) list.removeItem(i);
  }
  if (list.count() == 0) {
    list.setEnabled(false);
    return;
  }
  if (hadSelection && list.currentIndex() < 0) list.setCurrentIndex(0);
}

// ---------------------------------------------------------------------------------------------------------
// The surface manager

CSurfaceMgrDlg::CSurfaceMgrDlg(CSurfaceManager& manager, ISurfaceScreens& screens, QWidget* parent)
    : CKWDialog(parent), m_manager(manager), m_screens(screens) {
  SetTitle(CLoadStr(text::SurfaceManagerTitle));
  SetHelpTopic(QStringLiteral("surface_sets.htm"));
  // The five commands share the bottom row with Cancel, so the dialog lays out its own buttons.
  SetButtonMode(ButtonMode::None);
  Body()->installEventFilter(this);
  m_tree = new QTreeWidget(Body());
  m_tree->setObjectName(QStringLiteral("SurfaceTree"));
  m_tree->setHeaderHidden(true);
  m_tree->setColumnCount(1);
  theme::UseRowHeight(*m_tree);
  m_tree->setIconSize(QSize(App().GetHiDpi().ScaleX(theme::kIconSize), App().GetHiDpi().ScaleY(theme::kIconSize)));
  m_tree->viewport()->installEventFilter(this);
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { ShowStatistics(); });
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtonState(); });
  const struct {
    Command id;
    const Text& caption;
    void (CSurfaceMgrDlg::*run)();
  } commands[] = {{kSettings, text::SurfaceSettingsTitle, &CSurfaceMgrDlg::OnSettings},
                  {kVolumes, text::SurfaceVolumesCommand, &CSurfaceMgrDlg::OnVolumes},
                  {kLoad, text::SurfaceLoadCommand, &CSurfaceMgrDlg::OnLoad},
                  {kRemove, text::SurfaceRemoveCommand, &CSurfaceMgrDlg::OnRemove},
                  {kWrite, text::SurfaceWriteCommand, &CSurfaceMgrDlg::OnWrite}};
  for (const auto& command : commands) {
    auto* button = new CBtn(Body());
    button->Initialize(command.id, 0, CLoadStr(command.caption));
    button->setProperty("command", static_cast<int>(command.id));
    button->setProperty("caption", CLoadStr(command.caption));
    connect(button, &CBtn::clicked, this, command.run);
    m_buttons.push_back(button);
  }
  m_close = new CBtn(Body());
  m_close->Initialize(IdCancel, icon::Cancel.id, GetAltRightCaption());
  m_close->SetDisabledIcon(icon::CancelDisabled.id);
  connect(m_close, &CBtn::clicked, this, [this] { OnCancel(); });
  SetOwnButtons(nullptr, m_close);
}

CSurfaceMgrDlg::~CSurfaceMgrDlg() = default;

CBtn* CSurfaceMgrDlg::Button(Command command) const {
  for (CBtn* button : m_buttons)
    if (button->property("command").toInt() == command) return button;
  return nullptr;
}

void CSurfaceMgrDlg::OnInitDialog() {
  m_close->SetCaption(GetAltRightCaption());
  UpdateButtonState();
  LayoutControls();
}

void CSurfaceMgrDlg::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayoutControls();
}

void CSurfaceMgrDlg::LayoutControls() {
  if (!m_tree || !m_close) return;
  const CHiDpi& dpi = App().GetHiDpi();
  const QRect area = Body()->rect();
  const int one = dpi.ScaleX(1);
  const int barHeight = GetButtonBarHeight();
  // A caption fits on one line, or broken at its blank onto two.
  const auto shownCaption = [&](CBtn* button, int width) {
    button->ensurePolished();
    const QFontMetrics metrics(button->font());
    const int room = width - dpi.ScaleX(6);
    const QString caption = button->property("caption").toString();
    if (metrics.horizontalAdvance(caption) <= room) return caption;
    const QString broken = caption.section(u' ', 0, 0) + u'\n' + caption.section(u' ', 1);
    if (caption.contains(u' ') && metrics.horizontalAdvance(caption.section(u' ', 0, 0)) <= room &&
        metrics.horizontalAdvance(caption.section(u' ', 1)) <= room)
      return broken;
    return QString();
  };
  const auto allFit = [&](int width) {
    for (CBtn* button : m_buttons)
      if (shownCaption(button, width).isEmpty()) return false;
    return true;
  };
  // Each command a sixth of the width at most 100 pixels, beside Cancel; where the captions don't fit
  // there, the commands take rows of their own above Cancel, as many a row as fit.
  const int count = static_cast<int>(m_buttons.size());
  int width = std::min(area.width() / 6 - one, dpi.ScaleX(100));
  int columns = count;
  bool beside = allFit(width);
  if (!beside) {
    for (columns = count; columns > 1; --columns)
      if (allFit((area.width() - one) / columns - one)) break;
    width = (area.width() - one) / columns - one;
  }
  const int rows = beside ? 0 : (count + columns - 1) / columns;
  const int bottom = area.bottom() + 1 - dpi.ScaleY(1) - barHeight;
  const int commandsTop = beside ? bottom : bottom - rows * (barHeight + one);
  for (int i = 0; i < count; ++i) {
    CBtn* button = m_buttons[static_cast<std::size_t>(i)];
    const QString caption = button->property("caption").toString();
    QString shown = shownCaption(button, width);
    if (shown.isEmpty()) shown = caption;
    if (button->text() != shown) button->SetCaption(shown);
    button->setToolTip(shown == caption ? QString() : caption);
    const int column = beside ? i : i % columns;
    const int row = beside ? 0 : i / columns;
    button->setGeometry(area.left() + one + column * (width + one), commandsTop + row * (barHeight + one),
                        std::max(0, width), barHeight);
  }
  const int closeLeft = beside ? area.left() + one + count * (width + one) : area.left() + one;
  m_close->setGeometry(closeLeft, bottom, std::max(0, area.right() - one - closeLeft), barHeight);
  m_tree->setGeometry(area.left() + one, area.top() + one, area.width() - 2 * one,
                      std::max(0, commandsTop - area.top() - 3 * one));
}

void CSurfaceMgrDlg::RefreshTree() {
  FillTree(!m_bTreeFilled);
  m_bTreeFilled = true;
}

void CSurfaceMgrDlg::FillTree(bool full) {
  lx::SurfacesCollectionQV* groups = m_manager.Host().Document().GetSurfaces();
  if (full) m_tree->clear();
  if (!full) DropGoneGroups();
  if (!groups) return;
  for (const auto& entry : *groups) {
    SurfacesQV* group = entry.value.get();
    if (!group) continue;
    if (!full) {
      bool present = false;
      for (int i = m_tree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* root = m_tree->topLevelItem(i);
        if (root->data(0, kGroupRole).value<void*>() == group)
          present = true;
        else if (root->text(0) == group->getName())
          delete root;  // A group of that name that is gone: its entry makes way.
      }
      if (present) continue;
    }
    auto* root = new QTreeWidgetItem(m_tree, {entry.key});
    root->setData(0, kGroupRole, QVariant::fromValue<void*>(group));
    root->setIcon(0, TreeIcon(SurfaceImage::Group));
    for (const auto& s : *group->GetSurfaces()) {
      if (!s.value) continue;
      auto* child = new QTreeWidgetItem(root, {s.key});
      child->setData(0, kSurfaceRole, QVariant::fromValue<void*>(s.value.get()));
      for (const Text* part : {&text::SurfacePartContours, &text::SurfacePartFaces, &text::SurfacePartEdges}) {
        auto* leaf = new QTreeWidgetItem(child, {CLoadStr(*part)});
        leaf->setData(0, kPartRole, child->childCount() - 1);
      }
    }
    root->setExpanded(true);
  }
  SetIcons();
  UpdateButtonState();
}

bool CSurfaceMgrDlg::IsHeld(const QTreeWidgetItem& root) const {
  const lx::SurfacesCollectionQV* groups = m_manager.Host().Document().GetSurfaces();
  if (!groups) return false;
  const void* kept = root.data(0, kGroupRole).value<void*>();
  // By name as well as by address: a group loaded after one that went can take the memory the gone one had,
  // and its surfaces theirs.
  for (const auto& entry : *groups) {
    SurfacesQV* group = entry.value.get();
    if (group != kept || root.text(0) != entry.key) continue;
    int at = 0;
    for (const auto& s : *group->GetSurfaces()) {
      if (!s.value) continue;
      if (at >= root.childCount() || root.child(at)->data(0, kSurfaceRole).value<void*>() != s.value.get() ||
          root.child(at)->text(0) != s.key)
        return false;
      ++at;
    }
    return at == root.childCount();
  }
  return false;
}

bool CSurfaceMgrDlg::HeldEntry(const QTreeWidgetItem* item) {
  const QTreeWidgetItem* root = item;
  while (root && root->parent()) root = root->parent();
  if (root && IsHeld(*root)) return true;
  // A group or a surface can leave the document while the manager is open (a design layer removed in the
  // background manager): the tree is brought up to date instead of acting on what is gone.
  FillTree(false);
  return false;
}

void CSurfaceMgrDlg::DropGoneGroups() {
  for (int i = m_tree->topLevelItemCount() - 1; i >= 0; --i)
    if (!IsHeld(*m_tree->topLevelItem(i))) delete m_tree->topLevelItem(i);
}

void CSurfaceMgrDlg::SetIcons() {
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = m_tree->topLevelItem(i);
    for (int j = 0; j < root->childCount(); ++j) {
      QTreeWidgetItem* child = root->child(j);
      auto* surface = static_cast<SurfaceQV*>(child->data(0, kSurfaceRole).value<void*>());
      if (!surface) continue;
      for (int k = 0; k < child->childCount(); ++k)
        child->child(k)->setIcon(0, TreeIcon(PartImage(*surface, static_cast<SurfacePart>(k))));
      child->setIcon(0, TreeIcon(child->childCount() ? SurfaceImageOf(*surface) : SurfaceImage::Off));
    }
  }
}

bool CSurfaceMgrDlg::eventFilter(QObject* watched, QEvent* event) {
  if (!m_tree || !m_close) return CKWDialog::eventFilter(watched, event);
  if (watched == Body() && event->type() == QEvent::Resize) LayoutControls();
  if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (QTreeWidgetItem* item = m_tree->itemAt(at)) {
      const QRect row = m_tree->visualItemRect(item);
      const int icon = m_tree->iconSize().width() > 0 ? m_tree->iconSize().width() : App().GetHiDpi().ScaleX(16);
      const bool onIcon = at.x() >= row.left() && at.x() < row.left() + icon + App().GetHiDpi().ScaleX(4);
      if (onIcon && item->parent()) {
        TapIcon(item);
        return true;
      }
    }
  }
  return CKWDialog::eventFilter(watched, event);
}

void CSurfaceMgrDlg::TapIcon(QTreeWidgetItem* item) {
  if (!item || !item->parent()) {
    UpdateButtonState();
    return;
  }
  if (!HeldEntry(item)) return;
  std::vector<SurfaceQV*> failed;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (item->data(0, kPartRole).isValid()) {
    auto* surface = static_cast<SurfaceQV*>(item->parent()->data(0, kSurfaceRole).value<void*>());
    if (surface) failed = m_manager.TogglePart(*surface, static_cast<SurfacePart>(item->data(0, kPartRole).toInt()));
  } else if (auto* surface = static_cast<SurfaceQV*>(item->data(0, kSurfaceRole).value<void*>())) {
    failed = m_manager.ToggleSurface(*surface);
  }
  QApplication::restoreOverrideCursor();
  for (SurfaceQV* surface : failed) Tell(QSprintf(text::SurfaceBuildFailed, surface->getName()));
  SetIcons();
  UpdateButtonState();
}

void CSurfaceMgrDlg::Rebuild(int force) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<SurfaceQV*> failed = m_manager.RebuildAll(force);
  QApplication::restoreOverrideCursor();
  for (SurfaceQV* surface : failed) Tell(QSprintf(text::SurfaceBuildFailed, surface->getName()));
  SetIcons();
}

void CSurfaceMgrDlg::Tell(const QString& message, const QString& title) {
  Message(title.isEmpty() ? GetTitle() : title, message, this);
}

void CSurfaceMgrDlg::UpdateButtonState() {
  QTreeWidgetItem* item = m_tree->currentItem();
  const bool removable = item && !item->parent() && item->text(0) != kUserSurfaces;
  if (CBtn* remove = Button(kRemove)) remove->setEnabled(removable);
}

SurfaceQV* CSurfaceMgrDlg::SelectedSurface(bool report) {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (item && !HeldEntry(item)) item = nullptr;
  if (item && item->childCount() == 0 && item->parent()) item = item->parent();
  SurfaceQV* surface =
      item && item->parent() ? static_cast<SurfaceQV*>(item->data(0, kSurfaceRole).value<void*>()) : nullptr;
  if (!surface) {
    if (report) Tell(CLoadStr(text::SurfaceNotSelected));
    return nullptr;
  }
  if (!surface->built) {
    if (report) Tell(CLoadStr(text::SurfaceNotBuilt));
    return nullptr;
  }
  return surface;
}

void CSurfaceMgrDlg::ShowStatistics() {
  SurfaceQV* surface = SelectedSurface(false);
  if (!surface) return;
  CTextDlg viewer(this);
  viewer.ShowText(CLoadStr(text::SurfaceStatisticsTitle), surface->GetStatisticsText(m_manager.Host().BuildContext()));
}

void CSurfaceMgrDlg::OnSettings() {
  CSurfaceSettingDlg settings(m_manager.Host(), this);
  if (settings.DoModal() == IdOk) Rebuild(1);
  UpdateButtonState();
}

void CSurfaceMgrDlg::OnVolumes() {
  CSurfaceVolumeDlg& volumes = m_screens.SurfaceVolumeDialog();
  volumes.ShowModeless(true);
  volumes.Refresh();
  HideModeless();
}

void CSurfaceMgrDlg::OnLoad() {
  CFileBrowse browse;
  browse.SetTitle(CLoadStr(text::LoadSurfaceTitle));
  browse.SetFlags(kBrowseOpen);
  browse.SetFilter(SurfaceFilter(), CLoadStr(text::SurfaceFileFilter));
  browse.SetFolder(m_manager.Host().DataFolder());
  if (browse.DoModal() != IdOk) return;
  const QString path = browse.GetPathName();
  QString error;
  switch (m_manager.LoadFile(path, nullptr, &error)) {
    case CSurfaceManager::LoadResult::DashName:
      Tell(CLoadStr(text::LoadDashName), CLoadStr(text::LoadSurfaceTitle));
      return;
    case CSurfaceManager::LoadResult::Failed:
      Tell(QSprintf(text::SurfaceLoadFailed, path, error), CLoadStr(text::LoadSurfaceTitle));
      return;
    case CSurfaceManager::LoadResult::Loaded:
      FillTree(false);
      return;
  }
}

void CSurfaceMgrDlg::OnWrite() {
  SurfaceQV* surface = SelectedSurface(true);
  if (!surface) return;
  CPrompt ask(GetTitle(), 4, this);
  if (ask.InputText(QSprintf(text::SurfaceStoredName, surface->getName()), QString(), 0) != IdOk) return;
  const QString stored = ask.GetInputText();
  if (HasDashName(stored)) {
    Tell(CLoadStr(text::WriteDashName));
    return;
  }
  for (;;) {
    CFileBrowse browse;
    browse.SetTitle(CLoadStr(text::WriteSurfaceTitle));
    browse.SetFlags(kBrowseSave | kBrowseReplace);
    browse.SetFilter(SurfaceFilter(), CLoadStr(text::SurfaceFileFilter));
    browse.SetFolder(m_manager.Host().ProjectFolder());
    if (browse.DoModal() != IdOk) return;
    QString path = browse.GetPathName();
    if (HasDashName(QFileInfo(path).fileName())) {
      Tell(CLoadStr(text::WriteDashFile));
      continue;
    }
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".twb");
    QString error;
    if (m_manager.WriteSurface(*surface, path, stored, &error))
      browse.ShowSavedMessage();
    else
      Tell(QSprintf(text::SurfaceWriteFailed, path, error));
    return;
  }
}

void CSurfaceMgrDlg::OnRemove() {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item) {
    Tell(CLoadStr(text::BackgroundCannotRemove));
    return;
  }
  if (!HeldEntry(item)) {
    UpdateButtonState();
    return;
  }
  auto* group = item->parent() ? nullptr : static_cast<SurfacesQV*>(item->data(0, kGroupRole).value<void*>());
  std::vector<const SurfaceQV*> gone;
  if (group)
    for (const auto& surface : *group->GetSurfaces()) gone.push_back(surface.value.get());
  // Exactly the chosen group goes, and only one loaded from a surface file.
  if (!group || !m_manager.RemoveFileGroup(group)) {
    UpdateButtonState();
    return;
  }
  DropFromLists(gone);
  delete item;
  UpdateButtonState();
}

void CSurfaceMgrDlg::DropFromLists(const std::vector<const SurfaceQV*>& gone) {
  if (m_pCallerList) ::DropSurfaces(*m_pCallerList, gone);
  m_screens.SurfaceVolumeDialog().DropSurfaces(gone);
}

void CSurfaceMgrDlg::ClearSurfaces() {
  if (m_tree) m_tree->clear();
  // Every surface leaves the lists: those that stay are unbuilt, and the lists offer only built ones.
  std::vector<const SurfaceQV*> gone;
  if (lx::SurfacesCollectionQV* groups = m_manager.Host().Document().GetSurfaces())
    lx::ForEachSurface(*groups, [&](SurfacesQV&, SurfaceQV& surface) { gone.push_back(&surface); });
  DropFromLists(gone);
  m_manager.ClearSurfaces();
  m_bTreeFilled = false;
  DestroyModeless();
}

void CSurfaceMgrDlg::OnCancel() {
  if (m_pCallerList) FillSurfaceList(*m_pCallerList);
  m_pCallerList = nullptr;
  m_manager.Host().SaveProjectIni();
  HideModeless();
  m_screens.ReturnToMainMenu();
}

// ---------------------------------------------------------------------------------------------------------
// Volumes

CSurfaceVolumeDlg::CSurfaceVolumeDlg(ISurfaceHost& host, ISurfaceScreens& screens, QWidget* parent)
    : CKWDialog(parent), m_host(host), m_screens(screens), m_shownAgain(host.Utility()) {
  SetTitle(CLoadStr(text::VolumeTitle));
  SetHelpTopic(QStringLiteral("Volume_Calculation.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::VolumeCompute));
  CForm* form = AddForm();
  m_first = new CComboEx;
  form->AddRow(CLoadStr(text::VolumeSurface).section(QLatin1Char(':'), 0, 0), m_first);
  m_againstSurface = new QRadioButton(CLoadStr(text::VolumeAgainstSurface).section(QLatin1Char(':'), 0, 0));
  form->AddRow(QString(), m_againstSurface);
  m_second = new CComboEx;
  form->AddRow(QString(), m_second);
  m_againstElevation = new QRadioButton(CLoadStr(text::VolumeAgainstElevation).section(QLatin1Char(':'), 0, 0));
  form->AddRow(QString(), m_againstElevation);
  m_elevationEdit = new CEditEx;
  m_elevationEdit->Init(256, nullptr);
  form->AddRow(QString(), m_elevationEdit);
  m_inside = new QCheckBox(CLoadStr(text::VolumeAreaTitle));
  form->AddRow(QString(), m_inside);
  m_define = new CBtn;
  m_define->Initialize(kDefineArea, 0, CLoadStr(text::DefineVolumeArea));
  form->AddRow(QString(), m_define);
  m_againstElevation->setChecked(true);
  connect(m_againstSurface, &QRadioButton::clicked, this, [this] { UpdateControls(); });
  connect(m_againstElevation, &QRadioButton::clicked, this, [this] { UpdateControls(); });
  connect(m_first, &CComboEx::SelectionChanged, this, [this] { UpdateControls(); });
  connect(m_first, qOverload<int>(&QComboBox::activated), this, [this] { UpdateControls(); });
  connect(m_inside, &QCheckBox::clicked, this, [this] { UpdateControls(); });
  connect(m_elevationEdit, &CEditEx::Committed, this, [this] { ElevationCommitted(); });
  connect(m_define, &CBtn::clicked, this, [this] { OnDefineArea(); });
  // The elevation is held in the project's unit: it is shown again in the new one, or at the new precision;
  // one typed and not yet taken, or refused, stays as it is.
  m_shownAgain.AddDistance(m_elevationEdit);
  m_shownAgain.showAgain = [this] {
    if (!m_elevationEdit->IsRefused() && m_elevationEdit->text() == m_elevationEdit->CommittedText())
      m_elevationEdit->SetText(m_host.Utility().FormatDistance(m_elevation));
  };
}

CSurfaceVolumeDlg::~CSurfaceVolumeDlg() = default;

void CSurfaceVolumeDlg::OnInitDialog() {
  SetCancelButton(GetAltRightCaption());
  UpdateButtons();
  Refresh();
}

void CSurfaceVolumeDlg::Refresh() {
  FillSurfaceList(*m_first, m_host);
  if (OkButton()) OkButton()->setEnabled(m_first->count() > 0);
  if (m_first->count() > 1) {
    m_againstSurface->setEnabled(true);
  } else {
    m_againstElevation->setChecked(true);
    m_againstSurface->setEnabled(false);
  }
  UpdateControls();
}

void CSurfaceVolumeDlg::DropSurfaces(const std::vector<const SurfaceQV*>& gone) {
  ::DropSurfaces(*m_first, gone);
  ::DropSurfaces(*m_second, gone);
  if (OkButton()) OkButton()->setEnabled(m_first->count() > 0);
  if (m_first->count() < 2 || m_second->count() == 0) {
    m_againstElevation->setChecked(true);
    m_againstSurface->setEnabled(false);
  }
  m_second->setEnabled(m_againstSurface->isChecked() && m_second->count() > 0);
  m_elevationEdit->setEnabled(!m_againstSurface->isChecked());
}

void CSurfaceVolumeDlg::UpdateControls() {
  SurfaceQV* first = SelectedSurface(*m_first);
  SurfaceQV* wasSecond = SelectedSurface(*m_second);
  FillSurfaceList(*m_second, m_host);
  if (first)
    for (int i = m_second->count() - 1; i >= 0; --i)
      if (reinterpret_cast<SurfaceQV*>(m_second->itemData(i).value<qlonglong>()) == first) {
        m_second->removeItem(i);
        break;
      }
  // The second list keeps its choice when it can.
  for (int i = 0; i < m_second->count(); ++i)
    if (wasSecond && wasSecond != first &&
        reinterpret_cast<SurfaceQV*>(m_second->itemData(i).value<qlonglong>()) == wasSecond)
      m_second->setCurrentIndex(i);
  if (m_second->count() > 0 && m_second->currentIndex() < 0) m_second->setCurrentIndex(0);
  m_elevationEdit->SetText(m_host.Utility().FormatDistance(m_elevation));
  const bool againstSurface = m_againstSurface->isChecked();
  m_second->setEnabled(againstSurface && m_second->count() > 0);
  m_elevationEdit->setEnabled(!againstSurface);
  m_define->setEnabled(m_inside->isChecked());
  DrawBoundary(!m_inside->isChecked());
}

void CSurfaceVolumeDlg::ElevationCommitted() {
  const auto value = m_host.Utility().ParseDistance(m_elevationEdit->CommittedText(), 0, 0, true, nullptr, true, true);
  if (!value) return m_elevationEdit->Refuse();
  m_elevation = *value;
  UpdateControls();
}

void CSurfaceVolumeDlg::DrawBoundary(bool clearOnly) {
  QLMModel* model = m_host.BuildContext().model;
  if (!model) return;
  model->ClearConstructionLines(0);
  if (!clearOnly && m_boundary.size() > 1) {
    for (std::size_t i = 0; i + 1 < m_boundary.size(); ++i)
      model->DrawConstructionLine(&m_boundary[i], &m_boundary[i + 1], 1, 1, 0);
    model->DrawConstructionLine(&m_boundary.back(), &m_boundary.front(), 1, 8, 0);
  }
  m_host.RedrawMap();
}

void CSurfaceVolumeDlg::computeVolume() {
  SurfaceVolumeRequest request;
  request.first = SelectedSurface(*m_first);
  request.second = m_againstSurface->isChecked() ? SelectedSurface(*m_second) : nullptr;
  request.elevation = m_elevation;
  request.inside = m_inside->isChecked();
  request.boundary = m_boundary;
  const SurfaceVolumeReport report = ComputeSurfaceVolume(request, m_host.BuildContext().Library(), m_host.Utility());
  switch (report.outcome) {
    case SurfaceVolumeOutcome::SurfaceFailed:
    case SurfaceVolumeOutcome::NothingToCompute:
      Message(CLoadStr(text::VolumeTitle), report.text, this);
      return;
    case SurfaceVolumeOutcome::TooFewPoints:
      Message(GetTitle(), report.text, this);
      return;
    case SurfaceVolumeOutcome::AreaFailed:
      return;
    case SurfaceVolumeOutcome::Done:
      break;
  }
  m_lastReport = report.text;
  CTextDlg viewer(this);
  viewer.SetHelpTopic(QStringLiteral("Volume_Calculation.htm"));
  viewer.ShowText(GetTitle(), report.text);
  m_host.AppendCogoHistory(VolumeHistoryBlock(GetTitle(), report.text));
}

void CSurfaceVolumeDlg::OnOK() {
  if (!CommitFocusedField()) return;
  computeVolume();
}

void CSurfaceVolumeDlg::OnDefineArea() {
  m_host.SetActiveSurface(SelectedSurface(*m_first));
  m_screens.ShowSurfaceToolbar(1);
  HideModeless();
}

void CSurfaceVolumeDlg::OnCancel() {
  m_host.SetActiveSurface(SelectedSurface(*m_first));
  m_screens.SurfaceManagerDialog().ShowModeless(true);
  if (QLMModel* model = m_host.BuildContext().model) model->ClearConstructionLines(0);
  m_host.RedrawMap();
  HideModeless();
}

// ---------------------------------------------------------------------------------------------------------
// Settings

CSurfaceSettingDlg::CSurfaceSettingDlg(ISurfaceHost& host, QWidget* parent) : CKWDialog(parent), m_host(host) {
  SetTitle(CLoadStr(text::SurfaceSettingsTitle));
  SetHelpTopic(QStringLiteral("Surface_Settings.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  CForm* form = AddForm();
  const QString unit = App().GetDistanceUnitLabel();
  const auto field = [&](const Text& label) {
    auto* edit = new CEditEx;
    edit->Init(256, nullptr);
    form->AddRow(CLoadStr(label), edit, unit);
    return edit;
  };
  m_interval = field(text::ContourIntervalLabel);
  m_lowest = field(text::LowestElevationLabel);
  m_grid = form->AddCheck(text::GridModelLabel);
  m_gridSize = field(text::GridSizeLabel);
  m_limitSide = form->AddCheck(text::LimitSideLabel);
  m_longestSide = field(text::LongestSideLabel);
  m_preserve = form->AddCheck(text::PreserveTinLabel);
  m_colours = form->AddCheck(text::FaceColoursLabel);
  connect(m_grid, &QCheckBox::clicked, this, [this] { EnableFields(); });
  connect(m_limitSide, &QCheckBox::clicked, this, [this] { EnableFields(); });
}

void CSurfaceSettingDlg::OnInitDialog() {
  const SurfaceSettingValues values = ReadSurfaceSettings(m_host.BuildContext().Library(), m_host.Utility(),
                                                          m_host.PreserveTin(), m_host.FaceColours());
  m_interval->SetText(values.contourInterval);
  m_lowest->SetText(values.lowestElevation);
  m_gridSize->SetText(values.gridSize);
  m_longestSide->SetText(values.longestSide);
  m_grid->setChecked(values.gridModel);
  m_limitSide->setChecked(values.limitSide);
  m_preserve->setChecked(values.preserveTin);
  m_colours->setChecked(values.faceColours);
  EnableFields();
}

void CSurfaceSettingDlg::EnableFields() {
  m_gridSize->setEnabled(m_grid->isChecked());
  m_longestSide->setEnabled(m_limitSide->isChecked());
}

void CSurfaceSettingDlg::OnOK() {
  if (!CommitFocusedField()) return;
  SurfaceSettingValues values;
  values.contourInterval = m_interval->text();
  values.lowestElevation = m_lowest->text();
  values.gridSize = m_gridSize->text();
  values.longestSide = m_longestSide->text();
  values.gridModel = m_grid->isChecked();
  values.limitSide = m_limitSide->isChecked();
  values.preserveTin = m_preserve->isChecked();
  values.faceColours = m_colours->isChecked();
  ApplySurfaceSettings(values, m_host.BuildContext().Library(), m_host.Utility());
  m_host.SetSurfaceDisplaySettings(values.preserveTin, values.faceColours);
  EndDialog(IdOk);
}

// ---------------------------------------------------------------------------------------------------------
// The surface to stake

CSurfaceSelectDlg::CSurfaceSelectDlg(ISurfaceHost& host, ISurfaceScreens& screens, QWidget* parent)
    : CKWDialog(parent), m_host(host), m_screens(screens) {
  SetTitle(CLoadStr(text::SelectSurfaceTitle));
  SetHelpTopic(QStringLiteral("Surface_Stakeout.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::SelectSurfaceOk));
  SetExtraButton(CLoadStr(text::SelectSurfaceManage));
  CForm* form = AddForm();
  m_list = new CComboEx;
  form->AddRow(CLoadStr(text::VolumeSurface).section(QLatin1Char(':'), 0, 0), m_list);
}

// The manager holds the list through a guarded pointer: once this dialog is gone it refills nothing.
CSurfaceSelectDlg::~CSurfaceSelectDlg() = default;

void CSurfaceSelectDlg::OnInitDialog() { FillSurfaceList(*m_list, m_host); }

void CSurfaceSelectDlg::OnOK() {
  SurfaceQV* surface = SelectedSurface(*m_list);
  if (!surface) {
    Message(GetTitle(), CLoadStr(text::SelectSurfaceNone), this);
    return;
  }
  m_host.SetActiveSurface(surface);
  EndDialog(IdOk);
}

void CSurfaceSelectDlg::OnExtra() {
  CSurfaceMgrDlg& manager = m_screens.SurfaceManagerDialog();
  manager.SetCallerList(m_list);
  manager.DestroyModeless();
  manager.ShowModeless(true);
  manager.RefreshTree();
}

// ---------------------------------------------------------------------------------------------------------
// The boundary bar

CSurfaceToolbar::CSurfaceToolbar(ISurfaceScreens& screens, IUserPrompt& prompt, QWidget* parent)
    : CKWToolbar(parent), m_screens(screens), m_prompt(prompt) {
  SetHelpTopic(QStringLiteral("Volume_Calculation.htm"));
  m_label = new QLabel(CLoadStr(text::SurfaceToolbarPrompt), this);
  m_label->setWordWrap(true);
  m_label->setObjectName(QStringLiteral("SurfaceToolbarLabel"));
  m_done = new CBtn(this);
  connect(m_done, &CBtn::clicked, this, [this] { OnDone(); });
}

void CSurfaceToolbar::Show() {
  if (!m_initialized) {
    m_done->Initialize(kDone, 0, CLoadStr(text::SurfaceToolbarDone));
    if (App().GetHiDpi().Scale() > 1) {
      m_done->setFont(font());
      m_label->setFont(font());
    }
    m_initialized = true;
  }
  m_label->setText(CLoadStr(text::SurfaceToolbarPrompt));
  resizeEvent(nullptr);
  m_screens.SetMouseOperator(3, this);
}

void CSurfaceToolbar::resizeEvent(QResizeEvent* event) {
  if (event) CKWToolbar::resizeEvent(event);
  const CHiDpi& dpi = App().GetHiDpi();
  QRect r = rect();
  r.setWidth(std::min(r.width(), dpi.ScaleX(400)));
  const int h = std::max(0, r.height() - dpi.ScaleY(2));
  m_label->setGeometry(r.left() + dpi.ScaleX(10), r.top() + dpi.ScaleY(1),
                       std::max(0, r.width() - dpi.ScaleX(63) - dpi.ScaleX(10)), h);
  m_done->setGeometry(r.right() + 1 - dpi.ScaleX(62), r.top() + dpi.ScaleY(1), dpi.ScaleX(61), h);
}

QSize CSurfaceToolbar::sizeHint() const {
  const int width = App().GetHiDpi().ScaleX(400);
  return {width, heightForWidth(width)};
}

int CSurfaceToolbar::heightForWidth(int width) const {
  const CHiDpi& dpi = App().GetHiDpi();
  const int labelWidth = std::max(1, std::min(width, dpi.ScaleX(400)) - dpi.ScaleX(63) - dpi.ScaleX(10));
  return std::max({minimumHeight(), m_label->heightForWidth(labelWidth) + dpi.ScaleY(2),
                   m_done->sizeHint().height() + dpi.ScaleY(2)});
}

void CSurfaceToolbar::OnDone() {
  m_screens.ResetMouseOperator();
  m_screens.ShowSurfaceToolbar(0);
  CSurfaceVolumeDlg& volumes = m_screens.SurfaceVolumeDialog();
  volumes.ShowModeless(true);
  volumes.Refresh();
}

int CSurfaceToolbar::InputCallback(int code, const QLMFigureVertex* vertex) {
  if (code != kPicked || !vertex) return 0;
  CSurfaceVolumeDlg& volumes = m_screens.SurfaceVolumeDialog();
  volumes.ClearBoundary();
  const QLMFigureVertex* first = vertex;
  while (first->Previous()) first = first->Previous();
  for (const QLMFigureVertex* v = first; v; v = v->Next()) {
    if (v->Kind() == 0 || v->Kind() == 6)
      volumes.AddBoundaryPoint(v->Point());
    else
      m_prompt.Tell(PromptKind::Warning, CLoadStr(text::VolumeAreaArc), CLoadStr(text::VolumeAreaTitle));
  }
  volumes.DrawBoundary(false);
  return 1;
}
