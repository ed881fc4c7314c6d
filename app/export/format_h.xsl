<?xml version="1.0" encoding="UTF-8"?>
<!-- Shows an exported timetable in a browser: one table row per <rowdata>, one cell per <piece>
     with its title, day and period above its subject, class, teacher and room. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>時間割（一覧・縦）</title>
        <link rel="stylesheet" type="text/css" href="style.css"/>
      </head>
      <body>
        <h1>時間割（一覧・縦）</h1>
        <table class="timetable">
          <xsl:apply-templates select="table/rowdata"/>
        </table>
      </body>
    </html>
  </xsl:template>
  <xsl:template match="rowdata">
    <tr>
      <th class="title"><xsl:value-of select="piece[1]/title"/></th>
      <xsl:apply-templates select="piece"/>
    </tr>
  </xsl:template>
  <xsl:template match="piece">
    <td>
      <div class="slot"><xsl:value-of select="day"/><xsl:text> </xsl:text><xsl:value-of select="period"/></div>
      <xsl:for-each select="subject|class|teacher|room">
        <div class="{name()}"><xsl:value-of select="."/></div>
      </xsl:for-each>
    </td>
  </xsl:template>
</xsl:stylesheet>
