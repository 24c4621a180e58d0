#include "masterdata/customer_import.h"

#include "masterdata/masterdata_test.h"

namespace seaimport::testing {
namespace {

const char kClientColumns[] =
    "select 代码, 客户简称, 客户全称, 通讯地址, 邮箱, 电话, 传真, 录入人, 快捷代码, 客户性质, "
    "结费类型 from t_crm_client order by 代码, 客户简称";
const char kRoleFlags[] =
    "select 代码, 发货人, 收货人, 通知人, 船公司, 场站, 车队, 报关行, 委托单位, 代理, 国内代理 "
    "from t_crm_client order by 代码, 客户简称";
const QStringList kCustomerTables = {
    QStringLiteral("t_crm_client_link"),     QStringLiteral("t_crm_client_linkman"),
    QStringLiteral("t_crm_client_contract"), QStringLiteral("t_crm_client_limited"),
    QStringLiteral("t_crm_client_trade"),    QStringLiteral("t_crm_client")};

class CustomerImportTest : public MasterDataTest {};

TEST_P(CustomerImportTest, CopiesEachCustomerOnceWithDefaultsAndEnteringStaff) {
  db_.LoadLegacy(QStringLiteral("masterdata_customers.sql"));
  FillTarget();
  Connect();

  ImportCustomers(ws_);

  // Alpha's second row (same short name), C1's second row (same id) and C6 (no short name, like
  // C5) are skipped; the keys match exactly, so "c1"/"alpha" and " Gamma " are customers of their
  // own, copied untrimmed. A null legacy text is copied as the empty text.
  const QString entered = QStringLiteral("张三");
  const QString other = QStringLiteral("其他");
  const QString days = QStringLiteral("约定天数");
  EXPECT_EQ(
      SortedRows(kClientColumns),
      (std::vector<QStringList>{
          {"C1", "Alpha", "Alpha Shipping Co.", "Addr 1", "a@x.cn", "tel1", "fax1", entered, "ALP",
           other, days},
          {"C3", " Gamma ", "  伽马  ", "Addr 5", "e@x.cn", "tel5", "fax5", entered, "GAM", other,
           days},
          {"C4", "Delta", "Delta Inc.", "Addr 6", "f@x.cn", "tel6", "fax6", entered, "DEL", other,
           days},
          {"C5", "", "", "", "", "", "", entered, "", other, days},
          {"c1", "alpha", "小写公司", "上海", "d@x.cn", "tel4", "fax4", entered, "XX", other, days},
      }));
  for (const QString& table : kCustomerTables.mid(0, 5))
    EXPECT_EQ(Count(table), 0) << table.toStdString();
  EXPECT_FALSE(ws_.t_crm_client.Active());
}

TEST_P(CustomerImportTest, OnlyAnExactTGrantsARole) {
  db_.LoadLegacy(QStringLiteral("masterdata_customers.sql"));
  FillTarget();
  Connect();

  ImportCustomers(ws_);

  // SC holds "T" for shipper and carrier; "t", "Y", "", null, "T ", " T", "F" and "TRUE" grant
  // nothing. An empty or unknown type grants nothing; ALL grants every role.
  EXPECT_EQ(SortedRows(kRoleFlags), (std::vector<QStringList>{
                                        {"C1", "1", "0", "0", "1", "0", "0", "0", "0", "0", "0"},
                                        {"C3", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
                                        {"C4", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
                                        {"C5", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
                                        {"c1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
                                    }));
}

TEST_P(CustomerImportTest, ASecondRunReplacesTheFirst) {
  db_.LoadLegacy(QStringLiteral("masterdata_customers.sql"));
  Connect();
  ImportCustomers(ws_);
  const auto first = SortedRows(kClientColumns);
  db_.LoadLegacy(QStringLiteral("INSERT INTO customer (CUSTID, SNAME) VALUES ('C9', 'Omega');"));

  ImportCustomers(ws_);

  auto expected = first;
  expected.insert(expected.begin() + 4,
                  {"C9", "Omega", "", "", "", "", "", "<null>", "", "其他", "约定天数"});
  EXPECT_EQ(SortedRows(kClientColumns), expected);
}

TEST_P(CustomerImportTest, WithoutStaffTheEnteringStaffIsNull) {
  db_.LoadLegacy(QStringLiteral("INSERT INTO customer (CUSTID, SNAME) VALUES ('C1', 'Alpha');"));
  Connect();

  ImportCustomers(ws_);

  EXPECT_EQ(Rows(QStringLiteral("select 代码, 录入人 from t_crm_client")),
            (std::vector<QStringList>{{"C1", "<null>"}}));
}

TEST_P(CustomerImportTest, AnEmptyLegacyTableEmptiesEveryCustomerTable) {
  FillTarget();
  Connect();

  ImportCustomers(ws_);

  for (const QString& table : kCustomerTables) EXPECT_EQ(Count(table), 0) << table.toStdString();
}

SEAIMPORT_ON_EVERY_ENGINE(CustomerImportTest);

}  // namespace
}  // namespace seaimport::testing
