#pragma once

/// The data connection behind a correction link over the receiver's mobile modem (link kind 8) or the
/// handheld's internet connection (link kind 1024): the modem model and its SIM settings, the handheld's
/// data port, and the source of the corrections with its addresses and credentials (a dial-up call, a raw
/// network client, an NTRIP client or server, a PPP source or the Ordvik network). Every setting is an item
/// of one property tree; which items exist follows the link kind, the modem kind and the receiver model's
/// masks, which are shown follows the chosen source type. The values go back into the working profile when
/// the tree is rebuilt and when the page closes.

#include "ui/dialog.h"
#include "ui/option_tree.h"

#include <array>

class CGPSConfig;
class COptionTree;
class COptionTreeItem;

class CPageGPSCfgMod : public CKWDialog, public IOptionTreeTarget {
  Q_OBJECT
 public:
  /// The tree's items, in their order; an item that the last build did not create is null.
  enum Item : int {
    kModemGroup,
    kModemModel,
    kExternalAntenna,
    kBand,
    kPin,
    kPuk,
    kApn,
    kModemUser,
    kModemPassword,
    kPortGroup,
    kDataPort,
    kSourceGroup,
    kSourceType,
    kPppAddress,
    kPppPort,
    kDialNumber,
    kDialRetry,
    kProtocol,
    kDataRate,
    kElement,
    kNetworkType,
    kSendGga,
    kNetworkAddress,
    kNetworkPort,
    kNetworkUser,
    kNetworkPassword,
    kNtripNetworkType,
    kNtripAddress,
    kNtripPort,
    kNtripUser,
    kNtripPassword,
    kOrdvikAddress,
    kOrdvikPort,
    kOrdvikBaseId,
    kItemCount
  };

  /// The modem option bits of the receiver model.
  enum ModemOption : unsigned {
    kOptionNoAddressTest = 0x1,
    kOptionPuk = 0x2,
    kOptionPin = 0x4,
    kOptionDataRate = 0x8,
    kOptionElement = 0x10,
    kOptionProtocol = 0x20,
    kOptionBand = 0x40,
    kOptionDialRetry = 0x100,
    kOptionModemModel = 0x200,
  };

  explicit CPageGPSCfgMod(CGPSConfig& config, QWidget* parent = nullptr);
  ~CPageGPSCfgMod() override;

  [[nodiscard]] COptionTreeItem* TreeItem(int item) const { return m_items[std::size_t(item)]; }
  [[nodiscard]] COptionTree* Tree() const { return m_tree; }

  void BuildTree();
  void UpdateVisibility();
  /// Reads every existing item back into the profile. A port outside 0 to 65535 is refused: the stored
  /// port stays and the item is returned (null when every port was taken).
  COptionTreeItem* SaveItems();
  /// 1 when the addresses of the chosen source are acceptable or the user keeps an invalid one, 0 when the
  /// user chose to correct it (the item then has the focus).
  int Validate();

  long OnOptionTreeNotify(int code, COptionTreeItem* item) override;

 protected:
  void OnInitDialog() override;
  void OnCancel() override;

 private:
  [[nodiscard]] int LinkKind() const;
  [[nodiscard]] int SourceType() const;
  void FocusItem(COptionTreeItem* item);
  /// Saves and rebuilds after the modem model changed; runs once the tree has finished with the change.
  void OnOptionTreeUpdate();
  /// Tells the user that the port `typed` was refused and gives `item` (if any) the focus.
  void ReportRefusedPort(const QString& typed, COptionTreeItem* item);

  CGPSConfig& m_config;
  COptionTree* m_tree = nullptr;
  std::array<COptionTreeItem*, kItemCount> m_items{};
  bool m_updatePosted = false;
};
