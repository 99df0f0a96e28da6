#!/usr/bin/env bash
# Makes the two sample workbooks beside the import tool from the CSV files
# here, with LibreOffice. The sheet takes the CSV file's name, so the CSV is
# converted as sheet1.csv. Numbers, barcodes and phone numbers are kept as
# text columns; prices, points and discounts stay numbers.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert() { # csv, text columns, workbook
  mkdir -p "$work/in" "$work/out"
  cp "$here/$1" "$work/in/sheet1.csv"
  soffice -env:UserInstallation="file://$work/profile" --headless \
    --infilter="CSV:44,34,76,1,$2" --convert-to 'xls:MS Excel 97' \
    --outdir "$work/out" "$work/in/sheet1.csv" >/dev/null
  mv "$work/out/sheet1.xls" "$here/$3"
}

convert goods.csv "1/2/2/2/3/2/4/2/5/2/11/2/12/2" 商品资料导入格式.xls
convert clients.csv "1/2/2/2/3/2/5/2/6/2/7/2/8/2/9/2/10/2/11/2/14/2/15/2/16/2/17/2/18/2" 客户资料导入格式.xls
