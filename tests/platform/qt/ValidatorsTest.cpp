/*
 * Checks the two number validators at both stages where they act: validate filters what is typed,
 * while IsValid reads the number and tests its range. Qt Test runs a slot ending in _data first
 * and then its namesake once per row, with QFETCH picking up the columns by name. The remaining
 * slots pin down the error messages and the conversion between text and value.
 */
#include <QtTest>

#include "TDoubleValidator.h"
#include "TIntValidator.h"

class ValidatorsTest : public QObject {
  Q_OBJECT

private slots:
  void realRangeCheckOnOk_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // The penalty coefficient: 0.00001 to 10000.
    QTest::newRow("zero") << 0.00001 << 10000.0 << "0" << false;
    QTest::newRow("too large") << 0.00001 << 10000.0 << "20000" << false;
    QTest::newRow("below the lower bound") << 0.00001 << 10000.0 << "0.000001" << false;
    // Both bounds belong to the range, so the text must parse to the very double that the literal
    // 0.00001 gives.
    QTest::newRow("lower bound") << 0.00001 << 10000.0 << "0.00001" << true;
    QTest::newRow("upper bound") << 0.00001 << 10000.0 << "10000" << true;
    QTest::newRow("exponent") << 0.00001 << 10000.0 << "1e3" << true;
    // Empty text counts as 0, which lies below 0.00001. The same text passes in the next row,
    // where min and max are both 0 and so switch the range check off.
    QTest::newRow("empty reads 0") << 0.00001 << 10000.0 << "" << false;
    // A range bound: no range check at all.
    QTest::newRow("no range, empty") << 0.0 << 0.0 << "" << true;
    QTest::newRow("no range, negative") << 0.0 << 0.0 << "-1E3" << true;
    QTest::newRow("dangling exponent") << 0.0 << 0.0 << "1e" << false;
    QTest::newRow("two points") << 0.0 << 0.0 << "1.2.3" << false;
    QTest::newRow("sign only") << 0.0 << 0.0 << "-" << false;
    // 1e999 is beyond the largest double (about 1.8e308), so it is refused even though no range
    // applies.
    QTest::newRow("overflows to infinity") << 0.0 << 0.0 << "1e999" << false;
    QTest::newRow("letter") << 0.0 << 0.0 << "12x" << false;
  }
  void realRangeCheckOnOk() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // The 2 decimals must not influence the check: 0.00001 is valid although it would display as
    // 0.00.
    QCOMPARE(TDoubleValidator(min, max, 2).IsValid(text), valid);
  }

  void realTypingMessagesAndDisplay() {
    TDoubleValidator penalty(0.00001, 10000, 2);
    int position = 0;
    // Typing is judged by characters, not by value: -2.5E+1 is -25, far below the minimum, and a
    // lone point is no number, yet both are acceptable at this stage.
    for (QString typed : {"1e3", "-2.5E+1", "."}) {
      QCOMPARE(penalty.validate(typed, position), QValidator::Acceptable);
    }
    for (QString typed : {"x", "12,5", "1 2"}) {
      QCOMPARE(penalty.validate(typed, position), QValidator::Invalid);
    }
    // The bounds are rounded to the validator's decimals, so a minimum of 0.00001 reads 0.00 here.
    QCOMPARE(penalty.ErrorText(), QStringLiteral("Value is out of range:\n\tMin: 0.00\n\tMax: 10000.00 !"));
    // With -1 decimals the numbers are written with six.
    QCOMPARE(TDoubleValidator(-1.5, 2, -1).ErrorText(),
             QStringLiteral("Value is out of range:\n\tMin: -1.500000\n\tMax: 2.000000 !"));

    // Text drops trailing zeros after the point but keeps the point itself: 5 becomes "5.", and
    // the zeros of 1000 stay because they stand before it.
    const TDoubleValidator bound(0, 0, 3);
    QCOMPARE(bound.Text(5), QStringLiteral("5."));
    QCOMPARE(bound.Text(2.5), QStringLiteral("2.5"));
    QCOMPARE(bound.Text(1000), QStringLiteral("1000."));
    // -0.1f widened to double is about -0.1000000015; rounding to 3 decimals gives -0.100, which
    // is then cut to -0.1.
    QCOMPARE(bound.Text(-0.1f), QStringLiteral("-0.1"));  // a float range bound shows as typed
    QCOMPARE(penalty.Text(0.15), QStringLiteral("0.15"));
    QCOMPARE(TDoubleValidator(0, 0, -1).Text(5), QStringLiteral("5.000000"));
    QCOMPARE(bound.Value(QStringLiteral("1e3")), 1000.0);
  }

  void integerRangeCheckOnOk_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("cell width 0") << 1 << 500 << "0" << false;
    QTest::newRow("cell width 501") << 1 << 500 << "501" << false;
    QTest::newRow("cell width 500") << 1 << 500 << "500" << true;
    // Only the leading integer counts: 12+3 is read as 12, which lies within 1 to 500.
    QTest::newRow("leading integer 12+3") << 1 << 500 << "12+3" << true;
    QTest::newRow("empty counts as 0") << 1 << 500 << "" << false;
    QTest::newRow("9 decimals") << 0 << 8 << "9" << false;
    // Empty text is 0 here too, so it passes where the minimum is 0 and fails where it is 1.
    QTest::newRow("no decimals") << 0 << 8 << "" << true;
    // Twenty digits exceed even a 64-bit integer; the value must not wrap round into the range.
    QTest::newRow("huge number") << 1 << 10000 << "99999999999999999999" << false;
    QTest::newRow("negative allowed") << -5 << 5 << "-5" << true;
  }
  void integerRangeCheckOnOk() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(TIntValidator(min, max).IsValid(text), valid);
  }

  void integerTypingMessagesAndTransfer() {
    TIntValidator width(1, 500);
    int position = 0;
    QString typed = QStringLiteral("-3");  // no minus sign where the minimum is not negative
    QCOMPARE(width.validate(typed, position), QValidator::Invalid);
    typed = QStringLiteral("12+3");
    QCOMPARE(width.validate(typed, position), QValidator::Acceptable);
    typed = QStringLiteral("1.5");
    QCOMPARE(width.validate(typed, position), QValidator::Invalid);
    typed = QStringLiteral("-3");
    // The same text that was refused for 1 to 500 is accepted once the minimum is negative.
    QCOMPARE(TIntValidator(-10, 10).validate(typed, position), QValidator::Acceptable);

    QCOMPARE(width.ErrorText(), QStringLiteral("Value is out of range:\n\tMin: 1\n\tMax: 500 !"));
    QCOMPARE(width.Value(QStringLiteral("12+3")), 12);
    QCOMPARE(width.Text(42), QStringLiteral("42"));
  }
};

QTEST_MAIN(ValidatorsTest)
#include "ValidatorsTest.moc"
