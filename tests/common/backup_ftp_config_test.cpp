// The backup hours as the settings screen writes them and the companion reads them.
#include "common/BackupFtpConfig.h"

#include <gtest/gtest.h>

namespace {

// Pins the exact text, member order included. A slot that is set but empty still becomes an object
// with "ativo" 0, while a slot never set becomes null, and reading keeps the two apart.
TEST(BackupFtpConfigTest, WritesAndReadsTheMappersJson) {
  TBackupFtpConfig c;
  c.hora1 = THorario{QStringLiteral("12:30"), 1};
  c.hora2 = THorario{QString(), 0};
  const QString json = c.ToJsonString();
  EXPECT_EQ(json, QStringLiteral(R"({"hora1":{"hora":"12:30","ativo":1},"hora2":{"hora":"","ativo":0},"hora3":null})"));

  const TBackupFtpConfig lido = TBackupFtpConfig::FromJsonString(json);
  // Asserted, not expected: the lines below dereference both slots, which is undefined on an empty
  // optional.
  ASSERT_TRUE(lido.hora1 && lido.hora2);
  EXPECT_EQ(lido.hora1->Hora, QStringLiteral("12:30"));
  EXPECT_TRUE(lido.hora1->ativo());
  EXPECT_FALSE(lido.hora2->ativo());
  EXPECT_FALSE(lido.hora3) << "null: no slot";
  EXPECT_EQ(THorario::FromJsonString(QStringLiteral(R"({"hora":"08:00","ativo":1})")).Hora, QStringLiteral("08:00"));
}

TEST(BackupFtpConfigTest, ReadsWhatOlderTextsHold) {
  // Members in any order, unknown ones, a missing slot, "ativo" other than 1.
  const TBackupFtpConfig c = TBackupFtpConfig::FromJsonString(
      QStringLiteral(R"( {"hora3":{"ativo":2,"hora":"23:59"},"outro":5,"hora1":{"hora":"00:00","ativo":1.0}} )"));
  ASSERT_TRUE(c.hora1 && c.hora3);
  EXPECT_FALSE(c.hora2);
  EXPECT_TRUE(c.hora1->ativo());
  EXPECT_EQ(c.hora3->Hora, QStringLiteral("23:59"));
  // The number 2 is accepted and reads as inactive, just as 1.0 above reads as active.
  EXPECT_FALSE(c.hora3->ativo());
}

// Reading is strict about JSON types: an hour given as a number, "ativo" as text or as the
// fraction 0.5, and a slot that is no object all raise, so none is taken as an inactive slot.
TEST(BackupFtpConfigTest, EmptyOrMalformedTextRaises) {
  for (const char* texto : {"", "   ", "{", "[]", "\"12:30\"", R"({"hora1":"12:30"})", R"({"hora1":{"hora":1230}})",
                            R"({"hora1":{"hora":"12:30","ativo":"1"}})", R"({"hora1":{"hora":"12:30","ativo":0.5}})"})
    EXPECT_THROW(TBackupFtpConfig::FromJsonString(QString::fromUtf8(texto)), ErroHorarioBackup) << texto;
  EXPECT_THROW(THorario::FromJsonString(QString()), ErroHorarioBackup);
}

}  // namespace
