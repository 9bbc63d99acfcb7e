#pragma once

// The files a test writes for the program to read, and reads back from it.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

/// Writes `bytes` as the whole file at `path`; asserts.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

/// Adds `bytes` at the end of the file at `path`; asserts.
inline void AppendToFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

/// What the file at `path` holds; nothing where it can't be read.
inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
