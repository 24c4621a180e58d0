/*
 * Checks that each conversion sits at the index equal to its id, in button order. It also checks
 * that ConversionOf and FindConversion return that same entry, that each entry has a run function
 * and a distinct caption, and that an unknown name gives null.
 */
#include "migration/conversions.h"

#include <gtest/gtest.h>

#include <QSet>

namespace seaimport {
namespace {

TEST(ConversionsTest, OneEntryPerIdInTheOrderOfTheButtons) {
  const std::span<const Conversion> all = AllConversions();
  QStringList names;
  QSet<QString> captions;
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(size_t(all[i].id), i) << all[i].name.toStdString();
    EXPECT_EQ(&ConversionOf(all[i].id), &all[i]);
    EXPECT_EQ(FindConversion(all[i].name), &all[i]);
    EXPECT_NE(all[i].run, nullptr) << all[i].name.toStdString();
    names << all[i].name;
    captions.insert(all[i].caption);
  }
  EXPECT_EQ(names, (QStringList{"staff", "customers", "routes", "fees", "sources", "shipments"}));
  EXPECT_EQ(captions.size(), qsizetype(all.size()));
  EXPECT_EQ(FindConversion(QStringLiteral("query")), nullptr);
}

}  // namespace
}  // namespace seaimport
