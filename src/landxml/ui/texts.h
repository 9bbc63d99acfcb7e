#pragma once

/// Texts of the parcel screens. Ids below 40000 are the program's own; ids from 63600 are this folder's
/// share of the LandXML block.

#include "platform/base/text.h"

namespace text {
inline constexpr Text ParcelsTitle{23658, "Parcels"};
inline constexpr Text StoreParcelTitle{23662, "Store parcel"};
inline constexpr Text StoreParcelQuestion{
    23663, "The boundary's corners are stored as points. Join them in a new figure as well?"};
inline constexpr Text ParcelToolList{23686, "List"};
inline constexpr Text ParcelToolBack{23687, "Back"};
inline constexpr Text ParcelToolStore{23688, "Store"};
inline constexpr Text ParcelToolStoreTip{23689, "Store the boundary's corners as points"};
inline constexpr Text ParcelToolClose{23690, "Close"};
inline constexpr Text ParcelToolParcel{23691, "Parcel: "};
inline constexpr Text ParcelToolOwner{23692, "\nOwner: "};
inline constexpr Text ParcelToolStoreTitle{23693, "Store parcel"};
inline constexpr Text ParcelToolStoreQuestion{
    23694, "The boundary's corners are stored as points. Join them in a new figure as well?"};
inline constexpr Text ParcelsStore{63600, "Store"};
inline constexpr Text ParcelsStake{63601, "Stake"};
}  // namespace text

namespace text {
inline constexpr Text ParcelsGroupShown{63602, "Shown on the map"};
inline constexpr Text ParcelsGroupHidden{63603, "Hidden on the map"};
inline constexpr Text ParcelsChosen{63604, "Chosen"};
inline constexpr Text ParcelsNotChosen{63605, "Not chosen"};
inline constexpr Text ParcelsExpanded{63606, "Open: tap to close"};
inline constexpr Text ParcelsCollapsed{63607, "Closed: tap to open"};
}  // namespace text
