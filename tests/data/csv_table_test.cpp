#include "data/csv_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(CsvTable, EmptyFieldsKeepTheirPlaceAndATrailingDelimiterAddsNone) {
  const struct {
    const char* line;
    QChar delimiter;
    QStringList fields;
  } cases[] = {
      {"a,,b", ',', {"a", "", "b"}},
      {",a", ',', {"", "a"}},
      {"a,b,", ',', {"a", "b"}},
      {"a,,", ',', {"a", ""}},
      {"\r\n", ',', {}},
      {"", ',', {}},
      {"  a   b ", ' ', {"a", "b"}},
      {"a;b\r\n", ';', {"a", "b"}},
      {",", ',', {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCsvLine(c.line, c.delimiter), c.fields) << c.line;
}

TEST(CsvTable, ReadsEveryLineAndTheWidestLineGivesTheColumns) {
  QTemporaryDir folder;
  const QString path = folder.filePath("sheet.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QByteArray longField(5000, 'x');
  file.write("Point,Staked,Cut\r\n101,101S,0.030\r\n\r\n102," + longField + ",,,4\n");
  file.close();
  const std::optional<CsvTable> table = ReadCsvTable(path, QLatin1Char(','));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->rows.size(), 4u) << "a long line stays one row";
  EXPECT_TRUE(table->rows[2].isEmpty());
  EXPECT_EQ(table->rows[3].value(1).size(), 5000);
  EXPECT_EQ(table->columns, 5);
  EXPECT_FALSE(ReadCsvTable(folder.filePath("missing.csv"), QLatin1Char(',')));
}
