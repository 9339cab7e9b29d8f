# Adds the UI skin's picture attributes to the sample layouts (data/RiriData/ClientSide2):
# dialogs get the window frame, HUD windows the HUD panel, fields the sunken
# field, buttons their four state pictures and check boxes their marks
# (NWINDOW.UIBACK and NCOMPO.UIBUT cuts, tools/treebuilder/writer/SkinWriter.h).
# Run it after adding windows: elements that name a picture are left alone.
#   python3 tools/treebuilder/SkinLayout.py data/RiriData/ClientSide2/WindowState*.xml
# Adds the skin's picture attributes to the sample layouts: each new
# attribute line stands on its own, existing lines keep their text (only a
# closing "/>" or ">" moves to the new line).
import re, sys

BACK = 'CutPicSet="NWINDOW.UIBACK"'
def cut(y, w, j, x=0):
    s = BACK
    if x: s += ' CutPicX="%d"' % x
    if y: s += ' CutPicY="%d"' % y
    return s + ' CutPicWidth="%d" CutPicHeight="%d" CutPicJambWidth="%d" CutPicJambHeight="%d"' % (w, w, j, j)
# A window with a title gets the frame with the title band, one without it
# the untitled frame (the one the message boxes draw).
WINDOW = cut(24, 64, 28)
TITLED_WINDOW = cut(144, 64, 28)
PANEL = cut(0, 24, 8)
HUD = cut(112, 24, 8)
INSET = cut(88, 24, 8)
def but(x):
    return 'CutPicSet="NCOMPO.UIBUT" CutPicX="%d" CutPicY="0" CutPicWidth="24" CutPicHeight="24" CutPicJambWidth="8" CutPicJambHeight="8"' % x
BUTTON = (but(0), [('PressedPic', but(24)), ('DisabledPic', but(72)), ('HoverPic', but(48))])
def mark(x):
    return 'CutPicSet="NCOMPO.UIBUT" CutPicX="%d" CutPicY="101" CutPicWidth="12" CutPicHeight="12" CutPicJambWidth="3" CutPicJambHeight="3"' % x
CHECK = (mark(87), [('PressedPic', mark(75))])
RADIO = (mark(99), [('PressedPic', mark(111))])

WINDOWS = {'KOrvanSelectVWDlg', 'KOrvanPaletteDlg', 'KOrvanAudioOptionDlg', 'KOrvanGraphicOptionDlg',
           'KOrvanUIOptionDlg', 'KOrvanHotKeyOptionDlg', 'KOrvanHelpDlg', 'KOrvanHelpExtendDlg',
           'KOrvanCalculateDlg', 'KOrvanPopupRichInputDlg', 'KOrvanSystemDlg', 'KOrvanGMHelpDlg',
           'KOrvanBackpackMainDlg', 'KOrvanGuildInputItemDlg', 'KOrvanLifeSkillInstanceInputDlg',
           'KOrvanCommonOptionDlg', 'KOrvanBulletinDlg', 'KCharListDlg', 'KCharSettingDlg', 'KTipInfo',
           'KRaceHelpWindow'}
PANELS = {'KOrvanVerIDSubMenu'}
# The state window stays unframed while a movie cannot hide it: its panel
# would stand over the movie's letterbox.
HUDS = {'KOrvanChannelSetDlg', 'KOrvanFunctionDlg', 'KOrvanTargetBloodDlg',
        'KOrvanShortcutDlg'}
INSETS = {'KEdit', 'KListCtrl', 'KOrvanTextImageViewer', 'KHelpTreeCtrl', 'KOrvanHotKeyEdit',
          'KOrvanChannelEdit', 'KRichEditorInput'}
BUTTONS = {'KButton', 'KOKButton', 'KCancelButton'}

def role(kind, tagtext, parents):
    if 'CutPicSet=' in tagtext: return None
    if kind in WINDOWS: return (TITLED_WINDOW if re.search(r'\bTitle(UIStrID)?="', tagtext) else WINDOW, [])
    if kind in PANELS: return (PANEL, [])
    if kind in HUDS: return (HUD, [])
    parent = parents[-1][0] if parents else ''
    # Children whose pictures their window's code sets keep none of the layout's.
    if parent in ('KComboBox', 'KOrvanStateDlg', 'KOrvanTargetBloodDlg', 'KOrvanMapDlg', 'KOrvanWorldMapDlg'): return None
    if parent == 'KOrvanCreateCharDlg' and 'Width="50"' in tagtext: return None
    if kind in INSETS: return (INSET, [])
    if kind in BUTTONS: return BUTTON
    if kind == 'KCheckBox': return CHECK
    if kind == 'KRadioButton': return RADIO
    # The account dialog's back picture (its first child).
    if kind == 'KSimplePicture' and parents and parents[-1][0] == 'KOrvanVerIDDlg' and parents[-1][1] == 0:
        return (WINDOW, [])
    return None

def process(path):
    lines = open(path).read().split('\n')
    out = []
    parents = []  # (kind, child count so far)
    i = 0
    while i < len(lines):
        line = lines[i]
        m = re.match(r'^(\s*)<(Window|Child)\s', line)
        if not m:
            if re.match(r'^\s*</(Window|Child)>', line) and parents: parents.pop()
            out.append(line); i += 1; continue
        # The start tag may run over several lines.
        j = i
        while not lines[j].rstrip().endswith('>'): j += 1
        tag = '\n'.join(lines[i:j + 1])
        kind = re.search(r'Kind="([^"]*)"', tag).group(1)
        selfclosing = lines[j].rstrip().endswith('/>')
        index = parents[-1][1] if parents else 0
        r = role(kind, tag, parents)
        if parents: parents[-1] = (parents[-1][0], parents[-1][1] + 1)
        indent = m.group(1)
        cont = indent + ' ' * (len(m.group(2)) + 2)
        if r is None:
            out.extend(lines[i:j + 1])
        else:
            attrs, pics = r
            last = lines[j].rstrip()
            last = last[:-2] if selfclosing else last[:-1]
            out.extend(lines[i:j] + [last])
            if pics:
                out.append(cont + attrs + '>')
                for name, a in pics: out.append(indent + '  <%s %s/>' % (name, a))
                if selfclosing: out.append(indent + '</%s>' % m.group(2))
            else:
                out.append(cont + attrs + ('/>' if selfclosing else '>'))
        if not selfclosing: parents.append((kind, 0))
        i = j + 1
    open(path, 'w').write('\n'.join(out))

for p in sys.argv[1:]: process(p)
