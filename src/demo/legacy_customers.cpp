/*
 * Writes the custtype table exactly as listed and then the customer table, one row per built
 * customer. BuildCustomers puts the carriers first, followed by customers from a shuffled list of
 * every city, name and kind combination. AddDuplicates then inserts branch copies and one retyped
 * id. After the rows are written, RecordCodes files each id by role into LegacyCodes. Every draw
 * comes from the one DemoRandom, in this order.
 */
#include "demo/legacy_customers.h"

#include <QSet>
#include <QVariantList>
#include <vector>

#include "demo/demo_random.h"
#include "demo/demo_values.h"
#include "demo/table_writer.h"

namespace seaimport {
namespace {

struct City {
  const char* name;
  const char* initials;
  const char* area_code;
};

// Initials need not be unique: two cities share "SZ", so summaries can repeat across cities.
constexpr City kCities[] = {
    {"上海", "SH", "021"},  {"宁波", "NB", "0574"}, {"青岛", "QD", "0532"},
    {"天津", "TJ", "022"},  {"大连", "DL", "0411"}, {"厦门", "XM", "0592"},
    {"深圳", "SZ", "0755"}, {"广州", "GZ", "020"},  {"苏州", "SZ", "0512"},
    {"无锡", "WX", "0510"}, {"南京", "NJ", "025"},  {"杭州", "HZ", "0571"},
    {"武汉", "WH", "027"},  {"重庆", "CQ", "023"},  {"成都", "CD", "028"},
    {"北京", "BJ", "010"},  {"福州", "FZ", "0591"}, {"连云港", "LYG", "0518"},
    {"烟台", "YT", "0535"}, {"南通", "NT", "0513"},
};

struct Word {
  const char* name;
  const char* initials;
};

// Initials repeat here too, such as "HY" and "HT".
constexpr Word kCores[] = {
    {"远洋", "YY"}, {"海丰", "HF"}, {"华运", "HY"}, {"中联", "ZL"}, {"恒通", "HT"}, {"顺达", "SD"},
    {"安达", "AD"}, {"宏运", "HY"}, {"金桥", "JQ"}, {"东方", "DF"}, {"新海", "XH"}, {"长江", "CJ"},
    {"明珠", "MZ"}, {"天宇", "TY"}, {"鸿达", "HD"}, {"万通", "WT"}, {"永盛", "YS"}, {"华信", "HX"},
    {"嘉和", "JH"}, {"盛世", "SS"}, {"通达", "TD"}, {"海通", "HT"}, {"联运", "LY"}, {"捷运", "JY"},
    {"环球", "HQ"}, {"亚太", "YT"}, {"国泰", "GT"}, {"正大", "ZD"}, {"德信", "DX"}, {"富源", "FY"},
    {"利丰", "LF"}, {"和信", "HX"}, {"中外", "ZW"}, {"兴业", "XY"}, {"瑞丰", "RF"}, {"凯顺", "KS"},
    {"泰昌", "TC"}, {"汇通", "HT"}, {"金海", "JH"}, {"广源", "GY"},
};

enum class Role { kAgent, kTrader, kBroker, kMotor, kYard, kCarrier };

struct Kind {
  const char* short_word;
  const char* full_suffix;
  const char* initials;
  const char* custtype;
  Role role;
};

// Each kind's custtype names a row of kCusttypes, and its role decides which code list RecordCodes
// puts the customer in.
constexpr Kind kKinds[] = {
    {"货代", "国际货运代理有限公司", "HD", "AGENT", Role::kAgent},
    {"物流", "国际物流有限公司", "WL", "AGENT", Role::kAgent},
    {"船务", "船务代理有限公司", "CW", "AGENT", Role::kAgent},
    {"进出口", "进出口有限公司", "JCK", "SHIPPER", Role::kTrader},
    {"贸易", "贸易有限公司", "MY", "SHIPPER", Role::kTrader},
    {"实业", "实业有限公司", "SY", "SHIPPER", Role::kTrader},
    {"报关", "报关有限公司", "BG", "BROKER", Role::kBroker},
    {"车队", "集装箱运输有限公司", "CD", "MOTOR", Role::kMotor},
    {"仓储", "仓储有限公司", "CC", "YARD", Role::kYard},
};

struct Carrier {
  const char* short_name;
  const char* full_name;
  const char* summary;
};

// Each carrier becomes one CARRIER customer, with contacts in the first city, ahead of all other
// customers.
constexpr Carrier kCarriers[] = {
    {"中远海运", "中远海运集装箱运输有限公司", "COSCO"},
    {"马士基", "马士基（中国）航运有限公司", "MAERSK"},
    {"地中海航运", "地中海航运（中国）有限公司", "MSC"},
    {"达飞轮船", "达飞轮船（中国）有限公司", "CMA"},
    {"长荣海运", "长荣海运股份有限公司上海分公司", "EMC"},
    {"东方海外", "东方海外货柜航运（中国）有限公司", "OOCL"},
    {"赫伯罗特", "赫伯罗特船务（中国）有限公司", "HPL"},
    {"阳明海运", "阳明海运股份有限公司上海代表处", "YML"},
    {"现代商船", "现代商船（中国）有限公司", "HMM"},
    {"日本邮船", "日本邮船（中国）有限公司", "NYK"},
    {"商船三井", "商船三井（中国）有限公司", "MOL"},
    {"太平船务", "太平船务（中国）有限公司", "PIL"},
    {"万海航运", "万海航运（上海）有限公司", "WHL"},
    {"高丽海运", "高丽海运（上海）有限公司", "KMTC"},
};

constexpr const char* kRoads[] = {"人民路", "中山路", "解放路", "建设路",   "长江路",   "黄河路",
                                  "南京路", "淮海路", "延安路", "世纪大道", "滨江大道", "港城路"};

// Role columns of custtype, in table order.
const QStringList kCusttypeColumns = {
    QStringLiteral("CUSTTYPE"),      QStringLiteral("SHIPPERID"),    QStringLiteral("CONSIGNEEID"),
    QStringLiteral("NOTIFYPARTYID"), QStringLiteral("CARRIERID"),    QStringLiteral("YARDID"),
    QStringLiteral("MOTORID"),       QStringLiteral("CUSTBROKERID"), QStringLiteral("CONTROLLERID"),
    QStringLiteral("AGENTID"),       QStringLiteral("LOCALAGENTID")};

// One row per type: the role flags after the type's name. Legacy data wrote the flag in several
// ways; only "T" grants a role, so YARD's 't' and MOTOR's 'Y' grant nothing.
const char* const kCusttypes[][11] = {
    {"SHIPPER", "T", "T", "T", "F", "F", "F", "F", "T", "F", "F"},
    {"CARRIER", "F", "F", "F", "T", "F", "F", "F", "F", "F", "F"},
    {"AGENT", "F", "F", "T", "F", "F", "F", "F", "T", "T", "T"},
    {"BROKER", "F", "F", "F", "F", "F", "F", "T", "F", "F", "F"},
    {"YARD", "F", "F", "F", "F", "t", "F", "F", "F", "F", "F"},
    {"MOTOR", "F", "F", "F", "F", "F", "Y", "F", "F", "F", "F"},
    {"ALL", "T", "T", "T", "T", "T", "T", "T", "T", "T", "T"},
};

struct Customer {
  QString id;
  QString short_name;
  QString full_name;
  QString address;
  QString email;
  QString tel;
  QString fax;
  QString summary;
  QVariant custtype;
  Role role = Role::kAgent;
};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Hands out C0001, C0002, ... and never the id that the shipments use as the unknown customer.
class CustomerNumbers {
 public:
  // The skip matters only at the 9999th number; the next id is then C10000, since the width is
  // only a minimum.
  QString Next() {
    QString id;
    do {
      id = QStringLiteral("C%1").arg(++last_, 4, 10, QLatin1Char('0'));
    } while (id == kUnknownCustomerId);
    return id;
  }

 private:
  int last_ = 0;
};

QString Digits(DemoRandom& random, int count) {
  QString digits;
  for (int i = 0; i < count; ++i) digits += QChar(u'0' + random.Below(10));
  return digits;
}

// City, road and house number, with a floor added 30% of the time.
QString Address(DemoRandom& random, const City& city) {
  QString address = U(city.name) + U("市") + U(kRoads[random.Below(std::size(kRoads))]) +
                    QString::number(random.Between(1, 999)) + U("号");
  if (random.Percent(30)) address += QString::number(random.Between(2, 28)) + U("楼");
  return address;
}

// Email is built from summary, so the summary must be set before this call. Fax and email are each
// left empty 30% of the time, and empty ones are written as null.
void FillContacts(DemoRandom& random, const City& city, Customer& customer) {
  customer.address = Address(random, city);
  customer.tel = QString::fromLatin1(city.area_code) + '-' + Digits(random, 8);
  if (random.Percent(70)) {
    customer.fax = QString::fromLatin1(city.area_code) + '-' + Digits(random, 8);
  }
  if (random.Percent(70)) {
    customer.email = random.Percent(50) ? customer.summary.toLower() + QStringLiteral("@163.com")
                                        : QStringLiteral("op@") + customer.summary.toLower() +
                                              QStringLiteral(".com.cn");
  }
}

// A customer type as legacy data holds it: mostly the kind's own, sometimes the all-roles type,
// a type that has no custtype row, empty or null.
QVariant Custtype(DemoRandom& random, const char* own) {
  // 90% the kind's own type, 5% ALL, 2% VIP, 2% empty text and 1% null.
  return random.Choice(100, {{5, QStringLiteral("ALL")},
                             {7, QStringLiteral("VIP")},
                             {9, kEmptyText},
                             {10, QVariant()},
                             {100, QString::fromLatin1(own)}});
}

// The carriers are added whatever count is, so the result holds at least as many customers as
// kCarriers.
std::vector<Customer> BuildCustomers(DemoRandom& random, int count, CustomerNumbers& numbers) {
  std::vector<Customer> customers;
  const City& home = kCities[0];
  for (const Carrier& carrier : kCarriers) {
    Customer customer;
    customer.id = numbers.Next();
    customer.short_name = U(carrier.short_name);
    customer.full_name = U(carrier.full_name);
    customer.summary = QString::fromLatin1(carrier.summary);
    customer.custtype = QStringLiteral("CARRIER");
    customer.role = Role::kCarrier;
    FillContacts(random, home, customer);
    customers.push_back(customer);
  }
  // Every combination of city, name and kind once, in a shuffled order.
  const int combinations = std::size(kCities) * std::size(kCores) * std::size(kKinds);
  std::vector<int> order(combinations);
  for (int i = 0; i < combinations; ++i) order[i] = i;
  // Fisher-Yates shuffle: each position swaps with a uniformly drawn position at or below it.
  for (int i = combinations - 1; i > 0; --i) std::swap(order[i], order[random.Below(i + 1)]);
  // Once all 7200 combinations are used, the list repeats with a round suffix ("2", "3", ...) on
  // the names and the summary.
  for (int i = 0; int(customers.size()) < count; ++i) {
    const int combination = order[i % combinations];
    const int round = i / combinations;
    // A combination splits with kind varying fastest, then name, then city: 725 gives kind 5, name
    // 0 and city 2.
    const Kind& kind = kKinds[combination % std::size(kKinds)];
    const Word& core = kCores[combination / std::size(kKinds) % std::size(kCores)];
    const City& city = kCities[combination / std::size(kKinds) / std::size(kCores)];
    const QString stem = U(city.name) + U(core.name);
    const QString suffix = round > 0 ? QString::number(round + 1) : QString();
    Customer customer;
    customer.id = numbers.Next();
    customer.short_name = stem + U(kind.short_word) + suffix;
    customer.full_name = stem + U(kind.full_suffix) + suffix;
    customer.summary = QString::fromLatin1(city.initials) + QString::fromLatin1(core.initials) +
                       QString::fromLatin1(kind.initials) + suffix;
    customer.custtype = Custtype(random, kind.custtype);
    customer.role = kind.role;
    FillContacts(random, city, customer);
    customers.push_back(customer);
  }
  return customers;
}

// Legacy data was entered twice now and then: a second branch under a short name already in use,
// and an id typed twice.
void AddDuplicates(DemoRandom& random, CustomerNumbers& numbers, std::vector<Customer>& customers) {
  // Needs the carriers plus at least six more entries, since it copies the entries at kCarriers+0,
  // +3 and +5.
  const int size = int(customers.size());
  for (int copy = 0; copy < 2; ++copy) {
    // The second copy reads the vector after the first insertion, which can shift the entry at
    // that index.
    Customer twin = customers[std::size(kCarriers) + copy * 3];
    twin.id = numbers.Next();
    twin.full_name += U("分公司");
    // Copies get a new id and go in at one third and two thirds of the original size.
    customers.insert(customers.begin() + size * (copy + 1) / 3, twin);
  }
  // The retyped entry keeps its source's id, so the table holds that id twice.
  Customer retyped = customers[std::size(kCarriers) + 5];
  retyped.short_name += U("新");
  retyped.full_name = retyped.short_name + U("有限公司");
  retyped.custtype = QStringLiteral("AGENT");
  // Its position is drawn between half and all of the size before any insertion.
  customers.insert(customers.begin() + random.Between(size / 2, size), retyped);
}

void RecordCodes(const std::vector<Customer>& customers, LegacyCodes& codes) {
  QSet<QString> seen;
  for (const Customer& customer : customers) {
    // Only the first row of an id is recorded, so the retyped twin adds no code and the original's
    // role stands.
    if (seen.contains(customer.id)) continue;
    seen.insert(customer.id);
    codes.customer_ids << customer.id;
    switch (customer.role) {
      case Role::kAgent:
        codes.agent_ids << customer.id;
        break;
      case Role::kTrader:
        codes.consignee_ids << customer.id;
        // Name, address and phone joined with CRLF, kept in the same order as consignee_ids.
        codes.consignee_texts << customer.full_name + QStringLiteral("\r\n") + customer.address +
                                     QStringLiteral("\r\nTEL:") + customer.tel;
        break;
      case Role::kBroker:
        codes.broker_ids << customer.id;
        break;
      case Role::kMotor:
        codes.motor_ids << customer.id;
        break;
      case Role::kYard:
        codes.yard_ids << customer.id;
        break;
      case Role::kCarrier:
        codes.carrier_ids << customer.id;
        break;
    }
  }
}

QVariant Nullable(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

}  // namespace

void WriteLegacyCustomers(Connection& legacy, DemoRandom& random, int count, LegacyCodes& codes) {
  TableWriter custtype(legacy, QStringLiteral("custtype"), kCusttypeColumns);
  // Flags are written exactly as listed, including the lower-case t and the Y.
  for (const auto& row : kCusttypes) {
    QVariantList values;
    for (const char* value : row) values << QString::fromLatin1(value);
    custtype.Write(values);
  }

  CustomerNumbers numbers;
  std::vector<Customer> customers = BuildCustomers(random, count, numbers);
  AddDuplicates(random, numbers, customers);
  TableWriter writer(
      legacy, QStringLiteral("customer"),
      {QStringLiteral("CUSTID"), QStringLiteral("SNAME"), QStringLiteral("CNAME"),
       QStringLiteral("ADDR"), QStringLiteral("EMAIL"), QStringLiteral("TEL"),
       QStringLiteral("FAX"), QStringLiteral("SUMMARY"), QStringLiteral("CUSTTYPE")});
  for (const Customer& customer : customers) {
    writer.Write({customer.id, customer.short_name, customer.full_name, customer.address,
                  Nullable(customer.email), customer.tel, Nullable(customer.fax), customer.summary,
                  customer.custtype});
  }
  RecordCodes(customers, codes);
}

}  // namespace seaimport
