/*
 * Builds the legacy master tables (customers, departments, staff, fee accounts, vessels, routes
 * and business sources) from fixed arrays and collects in a LegacyCodes the keys that later
 * shipment rows can refer to. Each Write function opens a TableWriter on one table, writes one row
 * per array entry and appends the keys it needs to the shared codes object. WriteLegacyMasterData
 * runs these steps in a fixed order and returns the filled codes. Only the customer step uses the
 * random source; every other table comes out the same on each run.
 */
#include "demo/legacy_master_data.h"

#include <QVariantList>

#include "demo/demo_random.h"
#include "demo/legacy_customers.h"
#include "demo/table_writer.h"

namespace seaimport {
namespace {

// Converts the UTF-8 Chinese literals. ASCII ids and English names go through fromLatin1 instead.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

struct Department {
  const char* id;
  const char* name;
};

// Department ids run D01 to D08, so staff rows pointing at "-1" or D99 match none of them.
constexpr Department kDepartments[] = {
    {"D01", "海运进口部"}, {"D02", "海运出口部"}, {"D03", "空运部"},       {"D04", "报关部"},
    {"D05", "财务部"},     {"D06", "市场部"},     {"D07", "总经理办公室"}, {"D08", "仓储部"},
};

struct Staff {
  const char* name;
  const char* department;  // "-1": none; D99: a department that does not exist
  const char* code;
  int status;  // 0 active
};

// The first name is used twice: the second row has its own code, department and status.
constexpr Staff kStaff[] = {
    {"张伟", "D01", "E001", 0},   {"王芳", "D01", "E002", 0}, {"李娜", "D01", "E003", 0},
    {"刘洋", "D01", "E004", 0},   {"陈静", "D01", "E005", 0}, {"杨帆", "D01", "E006", 1},
    {"赵磊", "D01", "E007", 0},   {"黄丽", "D02", "E008", 0}, {"周杰", "D02", "E009", 0},
    {"吴敏", "D02", "E010", 0},   {"徐强", "D03", "E011", 0}, {"孙丽华", "D04", "E012", 0},
    {"马超", "D04", "E013", 0},   {"朱红", "D05", "E014", 0}, {"胡军", "D05", "E015", 0},
    {"郭涛", "D05", "E016", 1},   {"何平", "D06", "E017", 0}, {"高峰", "D06", "E018", 0},
    {"林海燕", "D06", "E019", 0}, {"罗斌", "D07", "E020", 0}, {"梁晓东", "D08", "E021", 0},
    {"宋佳", "-1", "E022", 0},    {"郑凯", "D99", "E023", 0}, {"谢婷", "D01", "E024", 1},
    {"韩梅", "D06", "E025", 0},   {"王芳", "D02", "E026", 1},
};

struct Account {
  const char* id;
  const char* cname;
  const char* ename;
  const char* currency;
};

// The last account repeats the Chinese name of the first, in local currency.
constexpr Account kAccounts[] = {
    {"F001", "海运费", "OCEAN FREIGHT", "USD"},
    {"F002", "码头操作费", "TERMINAL HANDLING CHARGE", "RMB"},
    {"F003", "报关费", "CUSTOMS CLEARANCE FEE", "RMB"},
    {"F004", "文件费", "DOCUMENTATION FEE", "RMB"},
    {"F005", "电放费", "TELEX RELEASE FEE", "RMB"},
    {"F006", "换单费", "D/O FEE", "RMB"},
    {"F007", "港杂费", "PORT CHARGES", "RMB"},
    {"F008", "拖车费", "TRUCKING CHARGE", "RMB"},
    {"F009", "仓储费", "STORAGE CHARGE", "RMB"},
    {"F010", "查验费", "INSPECTION FEE", "RMB"},
    {"F011", "商检费", "COMMODITY INSPECTION FEE", "RMB"},
    {"F012", "滞箱费", "DEMURRAGE", "USD"},
    {"F013", "代理费", "AGENCY FEE", "RMB"},
    {"F014", "燃油附加费", "BUNKER ADJUSTMENT FACTOR", "USD"},
    {"F015", "币值调整费", "CURRENCY ADJUSTMENT FACTOR", "USD"},
    {"F016", "旺季附加费", "PEAK SEASON SURCHARGE", "USD"},
    {"F017", "设备交接单费", "EIR FEE", "RMB"},
    {"F018", "封志费", "SEAL FEE", "RMB"},
    {"F019", "洗箱费", "CONTAINER CLEANING FEE", "RMB"},
    {"F020", "熏蒸费", "FUMIGATION FEE", "RMB"},
    {"F021", "快递费", "COURIER FEE", "RMB"},
    {"F022", "保险费", "INSURANCE PREMIUM", "RMB"},
    {"F023", "港口建设费", "PORT CONSTRUCTION FEE", "RMB"},
    {"F024", "集卡运费", "HAULAGE", "RMB"},
    {"F025", "海运费", "OCEAN FREIGHT (RMB)", "RMB"},
};

// Vessel ids are made from the position in this array (first entry V001), so reordering or
// inserting names changes which id every later vessel gets.
constexpr const char* kVessels[] = {
    "COSCO SHIPPING ARIES",
    "COSCO SHIPPING TAURUS",
    "CSCL GLOBE",
    "MSC OSCAR",
    "MSC GULSUN",
    "MAERSK MC-KINNEY MOLLER",
    "MAERSK ESSEN",
    "EVER GIVEN",
    "EVER ACE",
    "OOCL HONG KONG",
    "CMA CGM MARCO POLO",
    "HMM ALGECIRAS",
    "YM WELLNESS",
    "NYK BLUE JAY",
    "MOL TRIUMPH",
    "HAPAG BERLIN EXPRESS",
    "KMTC PUSAN",
    "WAN HAI 301",
    "XIN SHANGHAI",
    "PIL KOTA PERDANA",
};

struct Lane {
  const char* name;
  const char* ports;  // '|'-separated ports of loading
};

// The last route repeats the first name.
constexpr Lane kLanes[] = {
    {"日本线", "YOKOHAMA|TOKYO|OSAKA|KOBE|NAGOYA"},
    {"韩国线", "BUSAN|INCHEON"},
    {"东南亚线", "SINGAPORE|PORT KELANG|BANGKOK|HO CHI MINH|JAKARTA|MANILA"},
    {"欧洲线", "HAMBURG|ROTTERDAM|ANTWERP|FELIXSTOWE|LE HAVRE"},
    {"地中海线", "GENOA|BARCELONA|VALENCIA"},
    {"美加线", "LOS ANGELES|LONG BEACH|OAKLAND|SEATTLE|VANCOUVER|NEW YORK"},
    {"澳新线", "SYDNEY|MELBOURNE|AUCKLAND"},
    {"中东线", "DUBAI|JEBEL ALI"},
    {"日本线", ""},
};

// The last source repeats the first.
constexpr const char* kMarkets[] = {"自揽货", "指定货", "同行货", "代理货", "自揽货"};

struct MarketDetail {
  const char* market;
  const char* name;
};

// Two identical details, and one whose source is not in MARKET.
constexpr MarketDetail kMarketDetails[] = {
    {"自揽货", "电话营销"},   {"自揽货", "老客户介绍"}, {"指定货", "海外代理指定"},
    {"指定货", "收货人指定"}, {"同行货", "同行委托"},   {"代理货", "海外代理"},
    {"代理货", "海外代理"},   {"网络询价", "公司网站"},
};

// Departments feed no codes; shipments refer to staff and never to departments directly.
void WriteDepartments(Connection& legacy) {
  TableWriter writer(legacy, QStringLiteral("department"),
                     {QStringLiteral("DEPTID"), QStringLiteral("SNAME")});
  for (const Department& department : kDepartments) {
    writer.Write({QString::fromLatin1(department.id), U(department.name)});
  }
}

// Sorts each staff code into lists by department, and the status field is not checked. An inactive
// D01 row still becomes an operator code, and every row, including those with "-1" or D99, becomes
// an employee code.
void WriteStaff(Connection& legacy, LegacyCodes& codes) {
  TableWriter writer(legacy, QStringLiteral("pur_op"),
                     {QStringLiteral("OPNAME"), QStringLiteral("DEPTID"), QStringLiteral("OPNO"),
                      QStringLiteral("STATUS")});
  for (const Staff& staff : kStaff) {
    const QString name = U(staff.name);
    const QString department = QString::fromLatin1(staff.department);
    const QString code = QString::fromLatin1(staff.code);
    writer.Write({name, department, code, staff.status});
    codes.employee_codes << code;
    if (department == QLatin1String("D01")) codes.operator_codes << code;
    if (department == QLatin1String("D05")) codes.finance_codes << code;
    // A staff member in D01 or D06 counts as sales. The contains check keeps one entry when the
    // same name shows up twice in those departments.
    if (department == QLatin1String("D06") || department == QLatin1String("D01")) {
      if (!codes.sales_names.contains(name)) codes.sales_names << name;
    }
  }
}

void WriteAccounts(Connection& legacy, LegacyCodes& codes) {
  TableWriter writer(legacy, QStringLiteral("accounts"),
                     {QStringLiteral("ACCID"), QStringLiteral("CNAME"), QStringLiteral("ENAME"),
                      QStringLiteral("CURRID")});
  for (const Account& account : kAccounts) {
    const QString id = QString::fromLatin1(account.id);
    const QString currency = QString::fromLatin1(account.currency);
    writer.Write({id, U(account.cname), QString::fromLatin1(account.ename), currency});
    // The account id is stored with its currency, so the two ocean freight accounts stay apart as
    // F001 USD and F025 RMB even though their Chinese names are the same.
    codes.accounts << DemoAccount{id, currency};
  }
}

void WriteVessels(Connection& legacy, LegacyCodes& codes) {
  TableWriter writer(legacy, QStringLiteral("vesselvoy"),
                     {QStringLiteral("VSLID"), QStringLiteral("ENAME")});
  int number = 0;
  for (const char* name : kVessels) {
    // Pre-increment makes the first id V001 and the twentieth V020; the width of 3 holds up to 999
    // vessels.
    const QString id = QStringLiteral("V%1").arg(++number, 3, 10, QLatin1Char('0'));
    writer.Write({id, QString::fromLatin1(name)});
    codes.vessel_ids << id;
  }
}

void WriteRoutes(Connection& legacy, LegacyCodes& codes) {
  TableWriter writer(legacy, QStringLiteral("LANE"), {QStringLiteral("CNAME")});
  for (const Lane& lane : kLanes) {
    writer.Write({U(lane.name)});
    const QString ports = QString::fromLatin1(lane.ports);
    // Every route row is written to LANE, but only routes with ports reach codes.lanes. The second
    // route with the same name has no ports, so shipments can never pick it, and each entry in
    // lanes has a non-empty port list.
    if (!ports.isEmpty()) codes.lanes << DemoLane{U(lane.name), ports.split(QLatin1Char('|'))};
  }
}

void WriteBusinessSources(Connection& legacy, LegacyCodes& codes) {
  TableWriter markets(legacy, QStringLiteral("MARKET"), {QStringLiteral("MARKET")});
  // The repeated source is written twice and no codes are recorded. Shipments take their source
  // from the detail list below instead.
  for (const char* market : kMarkets) markets.Write({U(market)});
  TableWriter details(legacy, QStringLiteral("MARKETDETAIL"),
                      {QStringLiteral("MARKET"), QStringLiteral("MARKETNAME")});
  for (const MarketDetail& detail : kMarketDetails) {
    details.Write({U(detail.market), U(detail.name)});
    // Details are recorded exactly as written, so the identical pair and the detail whose source
    // has no MARKET row can also be drawn for shipments.
    codes.market_details << DemoMarketDetail{U(detail.market), U(detail.name)};
  }
}

}  // namespace

// Customers are written first, with the shared random source. All later steps are fixed, so
// customer_count alone decides how many random draws come before any shipment is generated.
LegacyCodes WriteLegacyMasterData(Connection& legacy, DemoRandom& random, int customer_count) {
  LegacyCodes codes;
  WriteLegacyCustomers(legacy, random, customer_count, codes);
  WriteDepartments(legacy);
  WriteStaff(legacy, codes);
  WriteAccounts(legacy, codes);
  WriteVessels(legacy, codes);
  WriteRoutes(legacy, codes);
  WriteBusinessSources(legacy, codes);
  return codes;
}

}  // namespace seaimport
