/*
 * Defines the fixed text pools that the demo data draws on for the free texts of shipments and
 * shippers. Each pool is a const static member, built during dynamic initialization, so read them
 * only after static initialization has finished.
 */
#include "demo/shipment_words.h"

namespace seaimport {

const QStringList ShipmentWords::kGoods = {
    QStringLiteral("MACHINERY PARTS"),   QStringLiteral("AUTO SPARE PARTS"),
    QStringLiteral("FROZEN SEAFOOD"),    QStringLiteral("ELECTRONIC COMPONENTS"),
    QStringLiteral("PLASTIC RESIN"),     QStringLiteral("STEEL COILS"),
    QStringLiteral("WOOD PULP"),         QStringLiteral("RED WINE"),
    QStringLiteral("OFFICE FURNITURE"),  QStringLiteral("COSMETICS"),
    QStringLiteral("MEDICAL EQUIPMENT"), QStringLiteral("INDUSTRIAL CHEMICALS (NON-DG)"),
    QStringLiteral("COPPER SCRAP"),      QStringLiteral("PAPER ROLLS"),
    QStringLiteral("TEXTILE FABRIC"),    QStringLiteral("MILK POWDER"),
};

const QStringList ShipmentWords::kKindsOfPackages = {
    QStringLiteral("CARTONS"), QStringLiteral("PALLETS"), QStringLiteral("PACKAGES"),
    QStringLiteral("BAGS"),    QStringLiteral("CASES"),   QStringLiteral("DRUMS"),
    QStringLiteral("ROLLS"),   QStringLiteral("BUNDLES"),
};

// SHANGHAI must stay at the front of this list, because the first port is the usual one.
const QStringList ShipmentWords::kDischargePorts = {
    QStringLiteral("SHANGHAI"),        QStringLiteral("NINGBO"), QStringLiteral("QINGDAO"),
    QStringLiteral("TIANJIN XINGANG"), QStringLiteral("DALIAN"), QStringLiteral("XIAMEN"),
    QStringLiteral("SHENZHEN"),
};

// All twelve prefixes are four capital letters; keep new entries to that shape so text built on
// them keeps one width.
const QStringList ShipmentWords::kBillPrefixes = {
    QStringLiteral("COSU"), QStringLiteral("MSCU"), QStringLiteral("MAEU"), QStringLiteral("EGLV"),
    QStringLiteral("OOLU"), QStringLiteral("CMDU"), QStringLiteral("HLCU"), QStringLiteral("YMLU"),
    QStringLiteral("HDMU"), QStringLiteral("NYKS"), QStringLiteral("MOLU"), QStringLiteral("PCIU"),
};

// Unlike the other pools, the remarks are Chinese text, so any column they are written to must
// hold Unicode.
const QStringList ShipmentWords::kRemarks = {
    QStringLiteral("客户要求加急放货"),       QStringLiteral("已电放"),
    QStringLiteral("需换单后提货"),           QStringLiteral("海关查验"),
    QStringLiteral("等待正本提单"),           QStringLiteral("代理费月结"),
    QStringLiteral("运费到付，已通知收货人"),
};

// The name words here and the legal-form endings in kShipperKinds are separate pools, so a shipper
// text can pair any word with any ending.
const QStringList ShipmentWords::kShipperNames = {
    QStringLiteral("PACIFIC"),    QStringLiteral("GLOBAL"),        QStringLiteral("ORIENT"),
    QStringLiteral("SUNRISE"),    QStringLiteral("NORTHSTAR"),     QStringLiteral("BLUE OCEAN"),
    QStringLiteral("EVERBRIGHT"), QStringLiteral("GOLDEN BRIDGE"), QStringLiteral("UNITED"),
    QStringLiteral("CROWN"),      QStringLiteral("SILVER LINE"),   QStringLiteral("HARBOUR STAR"),
};

const QStringList ShipmentWords::kShipperKinds = {
    QStringLiteral("TRADING CO., LTD."), QStringLiteral("INDUSTRIES INC."),
    QStringLiteral("EXPORT GMBH"),       QStringLiteral("LOGISTICS PTE LTD"),
    QStringLiteral("CORPORATION"),       QStringLiteral("MANUFACTURING CO."),
};

// Street names carry no number; any house number has to be added where the address is put
// together.
const QStringList ShipmentWords::kStreets = {
    QStringLiteral("HARBOUR ROAD"), QStringLiteral("MAIN STREET"),
    QStringLiteral("PORT AVENUE"),  QStringLiteral("INDUSTRIAL PARK ROAD"),
    QStringLiteral("KING STREET"),
};

}  // namespace seaimport
