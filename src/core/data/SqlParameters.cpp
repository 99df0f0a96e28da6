/*
 * Rewrites SQL named parameters as "?" placeholders in one left-to-right pass. Quoted text, quoted
 * names and "--" comments are copied unchanged. Each ":name" becomes "?", and the name is recorded
 * so that callers can bind values by position.
 */
#include "core/data/SqlParameters.h"

namespace smpos {

namespace {
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

PositionalStatement toPositional(const QString &sql)
{
    PositionalStatement out;
    // The output is never longer than the input, because each ":name" shrinks to a single "?".
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // Quoted text or name; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unterminated quote leaves j at n, so qMin copies to the end instead of past it.
            const qsizetype end = qMin(j + 1, n);
            out.sql += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // The comment is copied up to the newline but not including it; the newline then
            // passes through the last branch.
            const qsizetype eol = sql.indexOf(u'\n', i);
            const qsizetype end = eol < 0 ? n : eol;
            out.sql += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u':' && i + 1 < n && sql.at(i + 1) == u':') {
            out.sql += u"::";
            i += 2;
        } else if (c == u':' && i + 1 < n && isNameStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            // For ":a,:b,:a", names becomes [a,b] and placeholderNames becomes [0,1,0], so the
            // value given for a is bound at both of its places.
            qsizetype index = out.names.indexOf(name);
            if (index < 0) {
                index = out.names.size();
                out.names << name;
            }
            out.placeholderNames << static_cast<int>(index);
            out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace smpos
