#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""PickerDemo in Python: the demo's own form (mainform.ui) loaded with PyQt6.uic, its four
date pickers configured by the form alone.

  python3 demo/pickerdemo.py                shows the window
  python3 demo/pickerdemo.py --render FILE  renders the window to FILE (PNG) and exits

Needs the krdatepick module on PYTHONPATH (README, "Using it from Python") and Qt's rcc,
which compiles the form's pictures (demo.qrc) as the C++ build does.
"""

import argparse
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

from PyQt6 import uic
from PyQt6.QtCore import QLibraryInfo, QResource, Qt, QUrl
from PyQt6.QtGui import QColor, QDesktopServices, QFont, QPalette
from PyQt6.QtWidgets import QApplication, QLabel, QStyle, QWidget

HERE = os.path.dirname(os.path.abspath(__file__))
FORM = os.path.join(HERE, 'mainform.ui')
# The form names the contact link kr::TURLLabel; this uic plugin tells uic to take it from here.
UIC_PLUGINS = os.path.join(HERE, 'uic-plugins')

# Characters that would turn one address into more than that: header fields, a fragment,
# escapes, further recipients, a display name or comment, address literals.
RESERVED = set('?&#%,;:<>()[]\\"')


def mailto_url(address):
    """The mailto: URL of one plain address; an invalid QUrl for any other text."""
    at = address.find('@')
    if at <= 0 or at == len(address) - 1 or '@' in address[at + 1:] or len(address) > 254:
        return QUrl()
    if any(c in RESERVED or not c.isprintable() or c.isspace() for c in address):
        return QUrl()
    url = QUrl()
    url.setScheme('mailto')
    url.setPath(address, QUrl.ParsingMode.DecodedMode)
    return url if url.isValid() else QUrl()


class TURLLabel(QLabel):
    """The contact link: an address, underlined and blue, that opens the mail program."""

    def __init__(self, parent=None):
        super().__init__(parent)
        # An address is shown as it is, never read as markup.
        self.setTextFormat(Qt.TextFormat.PlainText)
        self.setCursor(Qt.CursorShape.PointingHandCursor)
        font = QFont()
        font.setUnderline(True)
        self.setFont(font)
        palette = QPalette()
        palette.setColor(QPalette.ColorRole.WindowText, QColor(0, 0, 255))
        self.setPalette(palette)
        self._pressed = False

    def url(self):
        return mailto_url(self.text())

    def mousePressEvent(self, event):
        self._pressed = event.button() == Qt.MouseButton.LeftButton
        super().mousePressEvent(event)

    def mouseReleaseEvent(self, event):
        clicked = self._pressed and event.button() == Qt.MouseButton.LeftButton and self.rect().contains(
            event.position().toPoint())
        self._pressed = False
        super().mouseReleaseEvent(event)
        if clicked and self.url().isValid():
            QDesktopServices.openUrl(self.url())


def register_pictures():
    """Compiles demo.qrc with Qt's rcc and registers it, so that the form's :/demo/ pictures load."""
    rcc = os.path.join(QLibraryInfo.path(QLibraryInfo.LibraryPath.LibraryExecutablesPath), 'rcc')
    if not os.access(rcc, os.X_OK):
        rcc = shutil.which('rcc')
    if not rcc:
        raise SystemExit("pickerdemo: Qt's rcc was not found (qt6-base-dev-tools)")
    folder = tempfile.mkdtemp(prefix='pickerdemo-')
    atexit.register(shutil.rmtree, folder, True)
    compiled = os.path.join(folder, 'demo.rcc')
    subprocess.run([rcc, '--binary', os.path.join(HERE, 'demo.qrc'), '-o', compiled], check=True)
    if not QResource.registerResource(compiled):
        raise SystemExit('pickerdemo: cannot register ' + compiled)


class MainForm(QWidget):
    """The demo window, built from mainform.ui."""

    def __init__(self):
        super().__init__()
        if UIC_PLUGINS not in uic.widgetPluginPath:
            uic.widgetPluginPath.append(UIC_PLUGINS)
        uic.loadUi(FORM, self)
        self._centred = False
        # The window is painted in the 3D highlight colour, which a .ui palette cannot name.
        background = self.palette()
        background.setColor(QPalette.ColorRole.Window, QApplication.palette().color(QPalette.ColorRole.Light))
        self.setPalette(background)
        # Captions grow to their text rather than cut it with another font than the designed one.
        for label in self.captions():
            hint = label.sizeHint()
            label.resize(max(label.width(), hint.width()), max(label.height(), hint.height()))

    def pickers(self):
        return [self.KRDatePicker1, self.KRDatePicker2, self.KRDatePicker3, self.KRDatePicker4]

    def captions(self):
        return [label for label in self.findChildren(QLabel, options=Qt.FindChildOption.FindDirectChildrenOnly)
                if label is not self.Url1]

    def fit_to_link(self):
        # Height, then width, from the link; a caption that grew widens the window.
        link = self.Url1
        self.resize(self.width(), link.y() + link.height() + 5)
        width = link.x() + link.width() + 10
        for label in self.captions():
            width = max(width, label.x() + label.width() + 10)
        self.resize(width, self.height())

    def showEvent(self, event):
        super().showEvent(event)
        if event.spontaneous():
            return
        self.fit_to_link()
        if not self._centred and self.screen() is not None:
            self._centred = True
            self.setGeometry(QStyle.alignedRect(Qt.LayoutDirection.LeftToRight, Qt.AlignmentFlag.AlignCenter,
                                                self.size(), self.screen().availableGeometry()))


def main(argv=None):
    parser = argparse.ArgumentParser(description='Shows four date pickers with different buttons, masks, '
                                                 'date formats and skins.')
    parser.add_argument('--render', metavar='FILE', help='renders the window to FILE (PNG) and exits')
    args = parser.parse_args(argv)

    app = QApplication(sys.argv[:1])
    app.setApplicationName('PickerDemo')
    from krdatepick import kr
    # The form asks for "MS Sans Serif", as the popups do.
    kr.registerFontSubstitutes()
    register_pictures()
    form = MainForm()
    if args.render:
        form.show()
        if not form.grab().save(args.render, 'PNG'):
            print('pickerdemo: cannot write ' + args.render, file=sys.stderr)
            return 1
        print('wrote ' + args.render)
        return 0
    form.show()
    return app.exec()


if __name__ == '__main__':
    sys.exit(main())
