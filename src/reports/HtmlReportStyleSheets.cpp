// The HTML report's style sheets: the sizes of the screen form and of the
// PDF form, and the base sheet that follows either.

#include "reports/HtmlReportWriter.h"

CExtString CHtmlReportWriter::GetScreenStyleSheet()
{
    return R"(
html {
  font-size: 16px;
}

body {
  font-family: system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", "Noto Sans", "Liberation Sans", Arial, sans-serif, "Apple Color Emoji", "Segoe UI Emoji", "Segoe UI Symbol", "Noto Color Emoji";
  font-size: 1rem;
}

.txt-lg {
  font-size: 1.25rem;
}

h1, .h1 {
  font-size: 2.5rem;
}

h2, .h2 {
  font-size: 2rem;
}

h3, .h3 {
  font-size: 1.75rem;
}

h4, .h4 {
  font-size: 1.5rem;
}

h5, .h5 {
  font-size: 1.25rem;
}

h6, .h6 {
  font-size: 1rem;
}

small {
  font-size: 80%;
}

table th,
table td {
}

)";
}

CExtString CHtmlReportWriter::GetPdfStyleSheet()
{
    return "\n"
           "html {\n  font-size: 10px;\n}\n\n"
           "body {\n  font-family: Arial, sans-serif;\n  font-size: 10px;\n}\n\n"
           ".footer {\n  font-size: 8px;\n  color: #ccc;\n}\n\n"
           ".txt-lg {\n\tfont-size: 11px;\n}\n\n"
           "h1, h2, h3, h4, h5, h6 {\n  margin-top: 0;\n  margin-bottom: 0.5rem;\n}\n\n"
           "h1, .h1, .header h1, .header h2, .header h3, .header h4 {\n  text-align: center;\n}\n\n"
           "h1, .h1 {\n  font-size: 24px;\n}\n\n"
           "h2, .h2 {\n  font-size: 18px;\n}\n\n"
           "h3, .h3 {\n  font-size: 16px;\n}\n\n"
           "h4, .h4 {\n  font-size: 14px;\n}\n\n"
           "h5, .h5 {\n  font-size: 13px;\n}\n\n"
           "h6, .h6 {\n  font-size: 12px;\n}\n\n"
           "small {\n  font-size: 10px;\n}\n\n"
           "\t\n"
           "table th,\ntable td {\n}\n\n"
           // The histograms two to a row within the page's width: without
           // this the table takes the images' own width (twice 1200 pixels)
           // and the right-hand column runs off the page.
           "table.cd-charts {\n  table-layout: fixed;\n  width: 100%;\n}\n\n"
           "table.cd-charts td {\n  width: 50%;\n}\n\n"
           "table.cd-charts img.cd-chart {\n  width: 100%;\n  height: auto;\n}\n\n"
           // The converter's pages (see ArrangeForPdfPages): a block that
           // does not fit on the rest of a page goes whole to the next one.
           // Heads repeated and rows kept whole where the converter can.
           "thead {\n  display: table-header-group;\n}\n\n"
           "tr {\n  page-break-inside: avoid;\n}\n\n"
           "h1, h2, h3, h4, h5, h6 {\n  page-break-after: avoid;\n}\n\n"
           ".pdf-keep {\n  page-break-inside: avoid;\n}\n\n"
           // Columns side by side as the cells of one row, which goes whole
           // to the next page; the base sheet's flex box is cut at a page's
           // foot. Cells take no margins: the same gaps as padding.
           "div.colwrap {\n  display: table;\n}\n\n"
           "div.colwrap > div.col {\n  display: table-cell;\n  vertical-align: top;\n}\n\n"
           "div.colwrap > div.col:first-child {\n  padding-right: 2rem;\n}\n\n"
           "div.colwrap > div.col:last-child {\n  padding-left: 2rem;\n}\n\n"
           // The cells marked for their long texts (see ArrangeForPdfPages)
           // may break their lines, within a word where they must, so that
           // their tables keep within the page: the converter would shrink
           // every page to the widest table's width.
           "td.long-text,\nth.long-text,\n.long-text strong {\n  white-space: normal;\n  word-break: break-word;\n}\n\n"
           // A word wider than the page (a name without spaces) in a
           // paragraph breaks at the page's edge rather than run past it.
           "p {\n  word-wrap: break-word;\n}\n\n";
}

CExtString CHtmlReportWriter::GetBaseStyleSheet()
{
    return R"(
*,
*::before,
*::after {
  box-sizing: border-box;
}

html {
  line-height: 1.15;
  -webkit-text-size-adjust: 100%;
}

article, aside, figcaption, figure, footer, header, hgroup, main, nav, section {
  display: block;
}

h1, h2, h3, h4, h5, h6 {
  margin-top: 0;
  margin-bottom: 0.5rem;
}

p {
  margin-top: 0;
  margin-bottom: 1rem;
}

ol, ul, dl {
  margin-top: 0;
  margin-bottom: 1rem;
}

b, strong {
  font-weight: bolder;
}

sub, sup {
  position: relative;
  font-size: 75%;
  line-height: 0;
  vertical-align: baseline;
}

sub {
  bottom: -0.25em;
}

sup {
  top: -0.5em;
}

a {
  color: #007bff;
  text-decoration: none;
  background-color: transparent;
}

a:hover {
  color: #0056b3;
  text-decoration: underline;
}

img {
  vertical-align: middle;
  border-style: none;
}

table {
  border-collapse: collapse;
}

caption {
  padding-top: 0.75rem;
  padding-bottom: 0.75rem;
  color: #6c757d;
  text-align: left;
  caption-side: bottom;
}

th {
  text-align: inherit;
}

summary {
  display: list-item;
  cursor: pointer;
}

template {
  display: none;
}

[hidden] {
  display: none !important;
}

section {
  margin-top: 3rem;
}

body {
  margin: 2rem 4rem;
  font-weight: 400;
  line-height: 1.5;
  color: #212529;
  text-align: left;
  background-color: #fff;
}

.br-before {
  page-break-before: always !important;
}

.br-after {
  page-break-after: always !important;
}

.mb-2 {
  margin-bottom: 2em;
}

h1, .h1 {
  text-align: center;
}

h2, .h2 {
  text-align: center;
}

table {
  width: auto;
  margin-bottom: 2rem;
  color: #212529;
  page-break-inside: avoid !important;
}

.table-footnote {
  font-style: italic;
  margin-top: -1.5rem;
  margin-bottom: 2rem;
}

.table-footnote + .table-footnote {
  margin-top: -2rem;
}

table th,
table td {
  padding: 0.3rem 0.75rem;
  vertical-align: top;
  border-top: 1px solid #dee2e6;
}

table th:first-child,
table td:first-child {
  padding-left: 0;
}

table th:last-child,
table td:last-child {
  padding-right: 0;
}

table tr:last-child th,
table tr:last-child td {
  border-bottom: 1px solid #dee2e6;
}

table thead th,
table.name-value thead th {
  vertical-align: bottom;
  border-bottom: 2px solid #dee2e6;
  border-top: none;
}

table tbody + tbody {
  border-top: 2px solid #dee2e6;
}

table thead th {
  color: #000;
  border-color: #454d55;
}

table.name-value th,
table.name-value td {
  padding: 0.1rem 0;
  vertical-align: middle;
}

table.name-value td:first-child {
  padding-right: 1rem;
}

table.name-value tr td:first-child::after {
  content: ":";
}

table.name-value td {
  border: none;
}

table.name-value tbody tr:last-child th,
table.name-value tbody tr:last-child td {
  border-bottom: none;
}

.colwrap {
  display: -webkit-box;
  display: flex;
}

.colwrap > .col:first-child {
  margin-right: 2rem;
}

.colwrap > .col:last-child {
  margin-left: 2rem;
}

.discordant,
.short-record,
.no-pooling,
.no-pooling-no-qmed {
  background-color: #FF9C9C;
}

.key-item {
  display: inline-block;
  margin-right: 2rem;
}

.key-item > span {
  display: inline-block;
  width: 1rem;
  height: 1rem;
}

.warning {
  color: #dc3545;
}

.cd-charts {
  width: 100%;
}

table.cd-charts th,
table.cd-charts td {
  padding: 0.3rem 0.75rem;
  vertical-align: top;
  border-top: none;
}

.cd-chart {
  display: block;
}

table.cd-charts tr:last-child th,
table.cd-charts tr:last-child td {
  border-bottom: none;
}
)";
}
