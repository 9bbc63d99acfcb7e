#pragma once

// The check of an automatic layout's script that the tests of the engine and of the running program share.

#include <QString>
#include <QStringList>

/// Checks a layout script line by line (without a last empty line) against the blocks and comment lines it
/// may hold: the header of `mode`, shots, next aims, the wall and pipe drawings, the trailer; `instrument` is
/// the LINE that starts every shot. Listed shots count up from 1, reference shots from 9001.
void ExpectLayoutScript(const QStringList& lines, const QString& mode, const QString& instrument);
