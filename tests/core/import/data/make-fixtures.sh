#!/usr/bin/env bash
# Makes the test workbooks from the CSV files here with LibreOffice, each as
# .xls and .xlsx with the sheet sheet1, and other-sheet.xlsx whose only sheet
# has another name. Numbers and phone numbers are text columns; prices,
# points, discounts and the joining date are left for LibreOffice to
# Excel 95 format. The .fods sheets, formulas with their results, become
# .xls and .xlsx too; their long texts are written in on the way.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert() { # csv, sheet name, text columns, filter, workbook
  rm -rf "$work/in" "$work/out"
  mkdir -p "$work/in" "$work/out"
  cp "$here/$1" "$work/in/$2.csv"
  soffice -env:UserInstallation="file://$work/profile" --headless \
    --infilter="CSV:44,34,76,1,$3" --convert-to "$4" \
    --outdir "$work/out" "$work/in/$2.csv" >/dev/null
  mv "$work/out/$2".* "$here/$5"
}

# A flat OpenDocument sheet, its @LONG_CHINESE@ and @LONG_LATIN@ replaced by
# 16,000 Chinese and 20,000 Latin characters: texts that need several
# records of an .xls.
sheet() { # fods, filter, workbook
  rm -rf "$work/in" "$work/out"
  mkdir -p "$work/in" "$work/out"
  local chinese latin
  chinese=$(printf '长%.0s' $(seq 16000))
  latin=$(printf 'x%.0s' $(seq 20000))
  sed -e "s/@LONG_CHINESE@/$chinese/" -e "s/@LONG_LATIN@/$latin/" "$here/$1" >"$work/in/sheet.fods"
  soffice -env:UserInstallation="file://$work/profile" --headless \
    --convert-to "$2" --outdir "$work/out" "$work/in/sheet.fods" >/dev/null
  mv "$work/out"/sheet.* "$here/$3"
}

goods="1/2/2/2/3/2/4/2/5/2/11/2/12/2"
clients="1/2/2/2/3/2/5/2/6/2/7/2/8/2/9/2/10/2/11/2/14/2/15/2/16/2/17/2/18/2"
convert goods.csv sheet1 "$goods" 'xls:MS Excel 97' goods.xls
convert goods.csv sheet1 "$goods" 'xlsx:Calc MS Excel 2007 XML' goods.xlsx
convert clients.csv sheet1 "$clients" 'xls:MS Excel 97' clients.xls
convert clients.csv sheet1 "$clients" 'xlsx:Calc MS Excel 2007 XML' clients.xlsx
convert goods.csv 商品 "$goods" 'xlsx:Calc MS Excel 2007 XML' other-sheet.xlsx
sheet goods-formulas.fods 'xls:MS Excel 97' goods-formulas.xls
sheet goods-formulas.fods 'xlsx:Calc MS Excel 2007 XML' goods-formulas.xlsx
sheet goods-formula-error.fods 'xls:MS Excel 97' goods-formula-error.xls
sheet goods-formula-error.fods 'xlsx:Calc MS Excel 2007 XML' goods-formula-error.xlsx
