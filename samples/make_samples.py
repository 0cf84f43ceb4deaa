#!/usr/bin/env python3
"""Writes the sample collection of the QUOR Desk demo textbase.

The prose lives in this file; the script only lays it out. It wraps
paragraphs (breaking some long words at line ends with a hyphen, as a
typist would), aligns tables with tabs at 8-column stops, puts form feeds
between pages and writes every file with the line ends its role in the
collection asks for (CR LF as on DOS, LF alone for the Unix files).
The long log, manual and report take their routine parts (daily entries,
tables, registers) from fixed lists with a seeded random choice, so
every run writes the same bytes.

Run:  python3 samples/make_samples.py      (rewrites the files beside it)
"""
import pathlib
import random
import re

HERE = pathlib.Path(__file__).resolve().parent
FF = "\f"          # a form feed, written on a line of its own
VOWELS = set("aeiouyAEIOUY")


# ---------------------------------------------------------------- layout

DIGRAPHS = {"th", "ch", "sh", "ph", "wh", "ck", "gh", "qu", "ng"}


def split_points(word):
    """Places where a typist could break an alphabetic word: between two
    consonants that stand between vowels (VC|CV: har-bour, infor-mation),
    never inside a pair such as th or ck, and never leaving fewer than
    four letters on the first line or three on the second."""
    pts = []
    w = word.lower()
    for i in range(4, len(w) - 2):
        if (w[i - 2] in VOWELS and w[i - 1] not in VOWELS and w[i] not in VOWELS
                and w[i + 1] in VOWELS and w[i - 1:i + 1] not in DIGRAPHS
                and w[i - 1] != "w"):
            pts.append(i)
    return pts


def wrap_paragraph(text, width, rng, hyph, indent="", hang=""):
    words = text.split()
    lines, cur = [], indent
    for w in words:
        sep = "" if cur.strip() == "" else " "
        if "-/" in w:
            # a break the author placed: the hyphen ends this line
            head, tail = w.split("-/")
            if len(cur) + len(sep) + len(head) + 1 > width:
                lines.append(cur)
                cur, sep = hang, ""
            lines.append(cur + sep + head + "-")
            cur = hang + tail
            continue
        if len(cur) + len(sep) + len(w) <= width:
            cur += sep + w
            continue
        room = width - len(cur) - len(sep) - 1
        broke = False
        core = re.match(r"^([A-Za-z]+(?:-[A-Za-z]+)*)(.*)$", w)
        if core and cur.strip() and rng.random() < hyph:
            body, tail = core.group(1), core.group(2)
            if "-" in body:
                # a compound breaks after its own hyphen
                head = body[:body.index("-") + 1]
                if len(head) <= room + 1:
                    lines.append(cur + sep + head)
                    cur = hang + body[len(head):] + tail
                    broke = True
            elif len(body) >= 8 and not body[0].isupper():
                pts = [p for p in split_points(body) if p <= room]
                if pts:
                    p = pts[-1]
                    lines.append(cur + sep + body[:p] + "-")
                    cur = hang + body[p:] + tail
                    broke = True
        if not broke:
            lines.append(cur)
            cur = hang + w
    if cur.strip():
        lines.append(cur)
    return lines


def layout(source, width=72, seed=1, hyph=0.35):
    """Turns marked-up source into lines.

    Paragraphs are separated by blank lines and are wrapped. A paragraph
    whose lines start with '|' is kept as it stands (the '|' removed). A
    paragraph starting with '- ', 'n. ' or '(a) ' gets a hanging indent.
    A line holding only '<FF>' becomes a form feed on a line of its own.
    """
    rng = random.Random(seed)
    out = []
    blocks = re.split(r"\n\s*\n", source.strip("\n"))
    for bi, block in enumerate(blocks):
        raw = block.split("\n")
        if bi:
            out.append("")
        if all(l.startswith("|") for l in raw):
            for l in raw:
                out.append(FF if l.strip() == "|<FF>" else l[1:].rstrip())
            continue
        if raw == ["<FF>"]:
            out.pop()
            out.append(FF)
            continue
        text = " ".join(l.strip() for l in raw)
        m = re.match(r"^(\s*)((?:- )|(?:\d+\. )|(?:\([a-z]\) ))", block)
        if m:
            lead = m.group(1)
            hang = lead + " " * len(m.group(2))
            out += wrap_paragraph(text, width, rng, hyph, indent=lead, hang=hang)
        else:
            lead = re.match(r"^(\s*)", block).group(1)
            out += wrap_paragraph(text, width, rng, hyph, indent=lead, hang=lead)
    return out


def tabrow(cells, stops):
    """One table row: each cell but the last is followed by as many tabs as
    it takes to reach the next stop (a multiple of 8)."""
    s, col = "", 0
    for cell, stop in zip(cells, list(stops) + [None]):
        s += cell
        col += len(cell)
        if stop is None:
            break
        assert col < stop and stop % 8 == 0, (cells, stop)
        while col < stop:
            s += "\t"
            col = (col // 8 + 1) * 8
    return s


def write(name, lines, eol="\r\n", encoding="ascii", tail=""):
    data = eol.join(lines) + eol + tail
    (HERE / name).write_bytes(data.encode(encoding))


def center(text, width=72):
    return " " * max(0, (width - len(text)) // 2) + text


# ---------------------------------------------------------------- HARBOUR.TXT

HARBOUR = """
|                  A SHORT HISTORY OF TOLVERN HARBOUR
|
|                          by Margaret Ellery
|
|          Written for the Tolvern Free Library, Local Studies Shelf
|                        Second edition, 1989

|CONTENTS
|
|    I.     The Creek Before the Quay
|    II.    The Old Quay
|    III.   The Lamp on Gull Point
|    IV.    The Great Winter
|    V.     The Breakwater and the Railway
|    VI.    Bread, Coal and Ice
|    VII.   The Harbour Pump and the Water Question
|    VIII.  The War Years
|    IX.    The Harbour Today
|           Harbour Masters of Tolvern
|           A Short Chronology

<FF>

|I.  THE CREEK BEFORE THE QUAY

Long before there was a harbour at Tolvern there was a creek, and long
before there was a town there were the people who came down to the creek
to fish. The creek runs out of the hills through a narrow wooded valley
and meets the sea between two low headlands, Gull Point to the west and
the Skerrow rocks to the east. At low water the whole of the upper creek
is a sheet of mud crossed by a single channel of fresh water, and at high
water it is a wide, quiet pool that a small boat can cross in a quarter
of an hour with two oars and no great effort.

The earliest evidence of people at the creek is a scatter of worked flint
found on the slope above the mill in 1952, and a row of wooden stakes that
the spring tides uncover every few years on the mud below Barrow Lane.
The stakes were once thought to be the remains of a jetty, but it is now
generally agreed that they belonged to a fish trap: a fence of hurdles
set in a long curve across the mud, so that fish carried in by the flood
tide were left stranded behind it when the water fell. Traps of this kind
were still being made on other creeks of the coast within living memory,
and the old men who were asked about them in the nineteen-thirties could
describe exactly how the hurdles were woven from hazel cut in the valley.

Salt was the other early trade. Along the eastern shore of the creek the
ground is marked by low mounds of burnt clay and ash, the waste of salt
pans in which sea water was boiled until only the salt was left. Nobody
knows how long the salt-makers worked there, but the mounds are large,
and the name of the field behind them, Saltcote, is already found in the
oldest surviving deed of the parish. A little salt is still made at
Tolvern each summer by the school, in a shallow tray on the beach, so
that the children can taste what their predecessors sold.

By the middle ages the creek supported a handful of farms, a mill, a
chapel dedicated to a saint whose name has been lost, and perhaps a dozen
households who lived by fishing in the winter and by farm work in the
summer. Their boats were drawn up on the shingle below the chapel, and
the only landing place was a ramp of flat stones laid on the shingle and
renewed after every bad storm. There was no harbour in the sense that we
now use the word, only a sheltered beach, and a boat that was caught
outside in a southerly gale had to run for the Skerrow roads or take its
chance on the bar.

The bar is the key to the whole history of Tolvern. Where the creek meets
the sea the tide has built a long bank of sand and shingle which moves a
little with every storm. At high water a boat of moderate draught can
cross it safely in fair weather; at low water it is dry, and in a heavy
swell the seas break right across it. Every improvement that was ever
made to the harbour was, in one way or another, an attempt to live with
the bar, and most of the disasters in this history happened on it.

<FF>

|II.  THE OLD QUAY

The first true quay at Tolvern was built in 1634, after a petition to the
lord of the manor signed by twenty-two fishermen and the miller. The
petition survives in the county record office, and a copy hangs in the
library. It asks for "a wall of stone against which a boat may lie
afloat at half tide, and a place to land fish and salt without wading".
The lord agreed to give the stone from his quarry on Gull Point if the
petitioners would provide the labour and pay the mason, and the work was
done over two summers by the fishermen themselves, who hauled the stone
down to the shore on sledges and floated it across the creek on rafts.

The old quay is still there, although it has been rebuilt so often that
very little of the first wall can survive. It runs out from the foot of
Chapel Street for about sixty yards, with a slight bend at the end where
the builders met the hard rock of the channel and had to turn aside. The
stones of the lower courses are very large, some of them more than a ton
in weight, and they are laid on edge in the old manner, packed with
smaller stones and bound with no mortar at all. Visitors are sometimes
surprised that such a wall has stood the sea for three centuries; the
answer is that it has not, quite, and that the parish accounts record a
payment for "mending the key" in almost every year for which the
accounts survive.

With a quay the village grew into a small port. Pilchards came in great
shoals every autumn, and the fish were salted and pressed in the cellars
along the waterfront and sent away in barrels to the Mediterranean. The
salt for this trade was no longer made on the creek but brought by sea,
and the same ships that carried away the fish brought back salt, wine,
and occasionally oranges, which were sold in the street from the baskets
they had travelled in. A fish cellar of this period survives, much
altered, as the present Harbour Stores; the stone trough in which the
fish were washed is now a flower bed outside the door.

The quay also brought the first harbour dues. From 1661 every boat that
landed goods at the quay paid a penny a ton to the lord of the manor,
who in return was supposed to keep the wall in repair. The quarrels
that followed, between the fishermen who paid the dues and the lord's
steward who collected them and seldom spent them, fill a thick bundle
of letters and petitions. In 1702 the fishermen refused to pay at all
until a breach in the wall was mended, and for two years the dues were
collected by the steward standing on the quay with a constable while
the boats landed their fish on the beach beside it.

The harbour of this period was never large. An inventory made for the
county in 1744 counts nineteen fishing boats, four small trading vessels
and one pilot gig, together with "a great number of punts and crabbers
belonging to the poor". The trading vessels were sloops of forty or fifty
tons which could lie against the quay at high water and settle on the mud
as the tide went out. Their masters knew the bar as well as their own
kitchens, and it was said that old Captain Penrose of the sloop Hopewell
could take her over it on a dark night by the sound of the surf alone.

<FF>

|III.  THE LAMP ON GULL POINT

For most of its history Tolvern had no light of any kind to guide a boat
home. The fishermen found their way by the shape of the land against the
sky, by the lights of the houses, and, on the worst nights, by a lantern
that a wife or a child would hang in the window of one of the houses on
the quay. There is a well-/known tradition, which cannot now be proved, that the
lantern of the Ship Inn was moved to an upper window whenever boats were
out after dark, and that the inn kept a boy whose only duty was to see
that it never went out.

The first public light was a coal fire in an iron basket on Gull Point,
paid for by a subscription of the shipowners in 1787. It burned on a
stone platform that can still be found in the bracken near the present
lighthouse, and it needed a ton of coal in a bad week. The fire gave a
poor light in rain, when it was most needed, and the keeper who tended it
was paid so little that he was often to be found in the Ship Inn when he
should have been on the point. After the loss of the brig Esther on the
bar in 1819, with all seven of her crew, the shipowners petitioned for a
proper lighthouse with an oil lamp and a paid keeper.

The lighthouse on Gull Point was finished in 1824. It is a white round
tower, thirty-eight feet high, with a lantern of iron and glass at the
top and a small cottage for the keeper at its foot. The first lamp burned
rape oil in a ring of ten wicks, each with its own silvered reflector,
and it could be seen, on a clear night, from eleven miles out. The
lamp was changed in 1871 to burn mineral oil, and again in 1910, when a
new paraffin lamp and a lens of cut glass were fitted, which gave a light
five times brighter for the same quantity of oil.

The keepers of the light lived a life of great regularity. The lamp had
to be lit at sunset and put out at sunrise, the wicks trimmed during the
night, the glass of the lantern cleaned every morning, and every gallon
of oil accounted for in the log. The log of one of these keepers, Tomas
Brennick, who kept the light from 1903 until 1931, was given to the
library by his granddaughter, and a copy of one year of it stands beside
this history on the shelf. It is a plain record of wind, weather, oil
and ships, but it gives a better picture of the harbour in those years
than any history can.

The light also became a landmark for the birds. Every autumn, on misty
nights, thrushes and other small birds migrating along the coast were
drawn to the lamp and flew against the glass, and the keepers would find
them in the morning lying on the gallery. Brennick made a habit of
sending a note of the birds he found to a naturalist in the county town,
and his records, with those of later observers, form the beginning of
the bird notes that the Tolvern Natural History Group still keeps.

<FF>

|IV.  THE GREAT WINTER

The winter of 1881 is still spoken of in Tolvern as the great winter,
although nobody who remembered it is now alive. It began with a gale
from the north-east in the second week of January which blew for four
days and drove the sea right over the quay. The snow that came with it
lay in drifts so deep that the road to the county town was closed for
nine days, and the town was cut off from every kind of supply except
what could come by water. No boat could cross the bar while the gale
lasted, and by the end of the week there was neither bread nor coal to
be bought in the town.

Worse followed when the wind dropped. A hard frost set in, and for three
weeks the upper creek was frozen from the mill to the old quay, a thing
that had never been seen before and has never been seen since. The ice
was thick enough to walk on, and there are stories of children skating
across the creek by lantern light and of a sheep roast held on the ice
below the mill. But the frost also froze the town's wells and the pumps
in the street, and water had to be fetched from the spring at Holloway
Cross, more than a mile away, or made by melting snow over the kitchen
fire.

The baker, Josiah Vane, whose family still bakes in Fore Street, kept
the town in bread through the worst of it. His flour had run out on the
fourth day, and he sent his two sons with a handcart along the frozen
shore to the mill, which had flour in store but could not grind because
the wheel was frozen. They brought back six sacks in three journeys, and
the bread that Vane baked from them was given out at the church door at a
penny a loaf, the price he had charged before the storm. The parish
vestry afterwards voted him a sum of money for his trouble, which he gave
to the fund for the families of the lost fishermen.

For the great winter also brought the worst loss the harbour has known.
On the first morning of the gale three boats were out at the long lines
beyond the Skerrow, and only one of them came home. The other two were
seen trying to cross the bar at noon, and both were turned over by the
same sea in full view of the people on the quay. Eleven men were drowned,
from a town that numbered fewer than a thousand souls. Their names are
cut on a slate tablet inside the church porch, and each January, on the
Sunday nearest the date of the storm, a lamp is lit in the porch window
in their memory.

The great winter changed the harbour in two ways. It convinced the
shipowners and the parish that the bar must be tamed, which led in time
to the breakwater; and it convinced the town that it must never again
depend for its water on shallow wells that a frost could close. Neither
lesson was acted on quickly, but both were acted on in the end.

<FF>

|V.  THE BREAKWATER AND THE RAILWAY

The plans for a breakwater were drawn up in 1884 by an engineer from the
county town, who proposed a wall of granite blocks running out from the
foot of Gull Point to shelter the mouth of the creek from the south-west.
The idea was that the breakwater would break the force of the swell on
the bar and that the tide, running faster through the narrowed entrance,
would scour a deeper channel. The cost was estimated at nine thousand
pounds, an enormous sum for a town of Tolvern's size, and it took eight
years to raise it, partly by a loan secured on the harbour dues and
partly by a grant obtained after a long campaign by the member of
parliament.

Work began in the spring of 1892. The granite came by sea from a quarry
along the coast, in blocks of up to twelve tons, and was set in place by
a steam crane that ran on rails along the top of the growing wall. A
diver was employed to prepare the foundations on the rock below low
water, and his suit, with its brass helmet, was for many years kept in
the Harbour Office and shown to visiting children. The work was slow
and dangerous. Two winters of storms tore away parts of the unfinished
wall, and the engineer was forced to change his design and make the
outer end heavier than he had planned.

The breakwater was finished in 1897 and opened by the lord lieutenant of
the county on a wet afternoon in June, with a brass band, a procession
of boats and a tea for the children in the school. It did most of what
had been promised. The bar became easier to cross, the channel deepened
by about two feet in the first ten years, and the boats in the harbour
were safe in gales that would once have driven them ashore. But the
breakwater also trapped sand on its inner side, and the harbour has
needed dredging at intervals ever since.

The railway came in the same decade. A branch line from the main line at
Wendle Junction was opened in 1899, with a small station at the head of
the creek and a siding that ran along the shore to the new fish quay.
The railway made it possible to send fresh fish to the cities overnight,
packed in ice, and for thirty years Tolvern enjoyed a prosperity it had
never known before. Trains of fish vans left the siding every evening in
the season, and the town's population grew by nearly half between 1891
and 1911. It also brought the first visitors, who came for the sea air
and the bathing, and who stayed in the lodging houses that were built
along the new road above the harbour.

<FF>

|VI.  BREAD, COAL AND ICE

Three trades grew up around the harbour in the railway years and shaped
the town that we know: the bakery, the coal yard and the ice house.

The well-known Vane bakery in Fore Street had baked for the town since the great
winter, but in the years of the fish trade it grew into a business that
supplied bread and ship's biscuit to every boat in the harbour. A fishing
boat going out for three or four days would take on a sack of loaves and
a tin of biscuit at the quay, and the bakery's handcart, and later its
van, was part of every morning on the waterfront. The bakery still uses
the long brick oven that was built in 1896, although it is now heated by
gas rather than by the faggots of gorse and driftwood that were once
stacked in the yard behind it.

Coal came by sea in small steamers and sailing colliers and was landed on
the east quay, where the coal yard stood until 1965. The coal merchant
also sold lamp oil, rope and paint, and his yard was the place where the
harbour's news was exchanged. Coal dust lay on everything near the east
quay, and the women of Quay Row are said to have timed their washing by
the arrival of the colliers, never hanging clothes out on a day when a
cargo was being unloaded.

The ice house is the least known of the three, and the most unusual. Ice
was needed to pack the fish for the railway, and until an ice factory
was built in the county town it had to be brought by sea from Norway in
the winter and stored through the summer. The Tolvern ice house, built
in 1900, is a brick chamber sunk into the hillside behind the fish quay,
with walls three feet thick and a double door. Ice packed into it in
February would keep until September. It is now used by the sailing club
as a store for sails and oars, and it is still the coolest place in the
town on a hot day.

<FF>

|VII.  THE HARBOUR PUMP AND THE WATER QUESTION

The lesson of the great winter about water was learned slowly. For
twenty years after 1881 the town went on drinking from shallow wells
and street pumps, most of them sunk within a few yards of a privy or a
pigsty, and in the dry summer of 1893 an outbreak of fever that began in
Quay Row killed six people and made many more ill. The medical officer
of health reported that the water of every well he had tested in the
lower town was unfit to drink, and he recommended that a deep well be
sunk on clean ground and the water pumped to a tank from which it could
be piped to the street.

The deep well was sunk in 1901 on the hillside above the harbour, in the
field still known as Well Close. It is two hundred and ten feet deep,
and it draws water from a bed of sandstone that lies beneath the slate.
The pump that lifted the water was at first a steam engine, but in 1902
it was replaced by a pump of a new type, driven by an oil engine and
built by a firm from the county town, which was so reliable that it ran
with only minor repairs for forty years. The manual that came with its
successor, the pump of 1948, is on the library shelf beside this history
and is a good example of the careful instructions that such machines
were sold with.

From the pumping station the water was lifted to a covered reservoir on
the top of the hill and ran down by gravity to standpipes in the streets
and, for those who could pay, to a tap in the house. The harbour had its
own main, with a hydrant on the quay from which ships could take on
fresh water, and the Harbour Pump, as it was called, became as much a
part of the life of the quay as the bakery van. A boat's water casks
were filled there by a hose while the crew bought their bread, and the
harbour master charged a shilling a ton for the water, which was rather
more than the town paid for its own.

The water question was not settled for good. The reservoir proved too
small for the growing town in dry summers, and the winter floods of
later years washed mud into the wells and put the pump out of action
more than once. The most recent of these problems is described in the
report of the parish engineer, which the library also holds. But the
town has never again been without water for more than a few days, and
no case of fever has been traced to its supply since the deep well was
sunk.

<FF>

|VIII.  THE WAR YEARS

Both world wars reached Tolvern by sea. In the first, the harbour was
used as a base by a small flotilla of armed trawlers which swept the
approaches for mines, and the lighthouse was ordered to show its lamp
only when a convoy was expected. The keeper of those years recorded in
his log the nights when the light was shown and the nights when it was
dark, and the number of dark nights in the winter of 1917 is a measure
of how dangerous the coast had become. Several Tolvern men served on the
trawlers, and two were lost when their ship struck a mine off the
Skerrow in the spring of 1918.

In the second war the harbour was again a base for minesweepers, and the
breakwater carried an anti-aircraft gun in a concrete emplacement that
is now the home of the coastguard's radio mast. The town took in a large
number of evacuated children from the cities, many of whom had never seen
the sea, and several of them stayed on after the war, married and raised
families in the town. The library holds a collection of letters written
by these children to their parents, which give a vivid picture of a
fishing town seen through the eyes of a nine-year-old from the city.

The most remembered night of the war was that of the great storm of
December 1943, when a naval launch was driven onto the bar and the
Tolvern lifeboat, launched from the beach below the chapel in a full
gale, took off all nine of her crew. The coxswain and his crew of eight
were all Tolvern fishermen, and the silver medal awarded to the coxswain
is displayed in the library's entrance hall.

<FF>

|IX.  THE HARBOUR TODAY

The fish trade declined after the second war, and the railway closed in
1962. The siding along the shore is now a footpath, and the station has
become the headquarters of the sailing club. A few boats still fish from
Tolvern for crab, lobster and mackerel, and their catch is sold on the
quay on summer mornings, but the harbour is now used mostly by pleasure
craft, and in August the pool behind the breakwater is crowded with
yachts.

The lighthouse was converted to automatic working in 1984, and its last
keeper retired to a cottage in Chapel Street from which he can still see
the light. The lamp is now electric and is switched on and off by a
clock, and the lantern is visited once a month by a technician who comes
by road from the county town. The keeper's cottage at the foot of the
tower is let to holiday visitors, and the view from its kitchen window
across the bar to the Skerrow is the most photographed in the parish.

The harbour remains the heart of the town. The quay is where the town
gathers for the regatta in August, for the blessing of the boats in May,
and on the January Sunday when the lamp is lit in the church porch for
the men lost in the great winter. The bakery still sends its van down to
the quay each morning, although the boats it serves now buy croissants as
often as loaves, and the old Harbour Pump, its brass polished and its
handle painted red, still stands on the quay, though the water now comes
from the town's main supply and the pump itself was disconnected in 1971.

<FF>

|HARBOUR MASTERS OF TOLVERN
|
|    1799 - 1824    John Penrose
|    1824 - 1851    William Kitto
|    1851 - 1868    Samuel Kitto
|    1868 - 1890    Richard Hosking
|    1890 - 1919    Henry Trewin
|    1919 - 1946    Edwin Marsh
|    1946 - 1972    Arthur Marsh
|    1972 - 1988    Peter Rowe
|    1988 -         Susan Rowe

|A SHORT CHRONOLOGY
|
|    1634   The old quay built by the fishermen of the creek
|    1661   Harbour dues first collected
|    1744   County inventory counts nineteen fishing boats
|    1787   A coal fire lit on Gull Point
|    1819   Loss of the brig Esther on the bar
|    1824   The lighthouse on Gull Point first lit
|    1871   The lamp changed to burn mineral oil
|    1881   The great winter; eleven men drowned on the bar
|    1893   Fever in Quay Row
|    1897   The breakwater opened
|    1899   The railway reaches Tolvern
|    1900   The ice house built
|    1901   The deep well sunk in Well Close
|    1902   The oil-engined pump installed
|    1910   A new paraffin lamp and lens fitted at the lighthouse
|    1943   Rescue of the crew of a naval launch by the Tolvern lifeboat
|    1948   A new pump installed at the deep well
|    1962   The railway closed
|    1965   The coal yard closed
|    1971   The Harbour Pump on the quay disconnected
|    1984   The lighthouse converted to automatic working

Sources. This history rests on the parish accounts and vestry minutes,
the harbour dues books, the papers of the manor in the county record
office, the log books of the lighthouse, the files of the county
newspaper, and above all on the memories of the many people of Tolvern
who have talked to me about the harbour over thirty years. The library
will be glad to hear from anyone who can correct or add to it, and any
infor-/mation about the early lights on Gull Point would be especially
welcome.
"""


def make_harbour():
    write("HARBOUR.TXT", layout(HARBOUR, width=74, seed=11, hyph=0.5))


# ---------------------------------------------------------------- BIRDS.TXT

BIRDS = """
|TOLVERN NATURAL HISTORY GROUP
|Field notes on the birds of the creek, the harbour and Gull Point
|Compiled from members' notebooks by R. Jago, recorder

|HOW TO USE THESE NOTES
|
|The notes are arranged by season, and within each season by place:
|the upper creek (mud and saltmarsh above the old quay), the harbour
|(the pool, the quays and the breakwater), and Gull Point (the headland,
|the lighthouse and the cliffs). Counts are the highest made on a single
|visit. Members are asked to send new records to the recorder on the
|cards kept at the library desk, or by e-mail to the group's secretary.

|WINTER

The upper creek is at its best in winter. On a falling tide the mud
below the mill fills with waders, and a patient watcher on the path
above Saltcote can see most of them within an hour. Curlew are the
commonest of the large waders, with counts of up to 140 in January;
their call, a long rising bubbling note, is the sound of the creek on a
winter dusk. Redshank feed along the edge of the channel in loose
parties and are the first to give the alarm when anyone walks along the
shore. Dunlin come in tight flocks that turn together in the air, flash
white and dark, and settle again a little further off; the largest
flock this winter held about 600 birds.

Grey herons stand along the channel at every state of the tide. One pair
has nested in the pines above the mill for at least twenty years, and
the birds are back on the nest by the middle of February, often while
the frost is still on the ground. A little egret has wintered on the
creek every year since 1984, and in the cold spell of last January two
were seen together below Barrow Lane, feeding side by side in the only
stretch of open water.

In the harbour the winter birds are mostly gulls and divers. Herring
gulls and great black-backed gulls loaf on the breakwater in hundreds,
and the smaller black-headed gulls, in their winter plumage with only a
dark smudge behind the eye, follow the crab boats and wait on the quay
for scraps of bread. (The harbour master asks visitors not to feed the
gulls on the fish quay itself.) A great northern diver usually spends the
winter in the pool behind the breakwater, diving for crabs close to the
moorings, and on calm days it can be watched from the end of the old
quay at a distance of a few yards.

Cormorants and shags fish in the harbour mouth and dry their wings on
the posts of the old railway jetty. The two are easily confused at a
distance: the cormorant is larger, with white on the face, while the
shag is slimmer, with a steeper forehead and, in late winter, a short
crest. Shags nest on the cliffs below Gull Point; cormorants do not
breed in the parish.

On Gull Point itself the winter is quiet. Rock pipits feed among the
seaweed at the foot of the cliffs, a pair of stonechats holds a
territory in the gorse beside the lighthouse path, and a peregrine is
often seen on the ledge below the lantern gallery, where it eats its
prey undisturbed. Purple sandpipers, small dark waders that feed on the
rocks where the sea breaks, are found on the Skerrow at low water by
those willing to scramble out to them; the best count was eleven.

|SPRING

Spring comes to the creek in March with the first wheatears on the
point and the first chiffchaffs singing in the willows by the mill. The
wintering waders leave gradually. Most of the curlew are gone by the end
of March, but a few non-breeding birds stay all summer, and their call
can be heard on the creek in every month of the year.

The best of the spring is the passage of migrants along the coast in
April and May. Whimbrel, like small curlew with a striped crown, pass
through in late April; their call is a rapid whistle of seven notes,
which gives them the country name of the seven whistler. Common
sandpipers bob along the edge of the channel, and in most years one or
two greenshank stop for a few days on their way north. Swallows arrive
in the second week of April and nest in the boathouses along the quay,
some of them in the same nests year after year. One nest in the roof of
the sailing club has been used in nine of the last ten years.

Sandwich terns arrive off the harbour mouth in the first days of April,
and their harsh grating call is a sure sign that the season has turned.
Common terns follow in May. Neither species nests in the parish, but
both fish in the harbour all summer, diving headlong into the water
from a height of twenty feet or more. A roseate tern, a rare bird on
this coast, was seen fishing with common terns off the breakwater on
14 May; it was picked out by its paler back and its long tail streamers.

On the cliffs of Gull Point the fulmars have been on their ledges since
January, and in spring they glide along the cliff face on stiff wings,
cackling to each other. Kittiwakes return to the colony below the
lighthouse in March. The colony has grown from nine nests in 1970 to
more than eighty this year, and it can be seen safely from the railed
viewpoint on the coast path.

|SUMMER

Summer is the quietest season on the creek, when the mud is bare except
for a few gulls and the resident herons. The saltmarsh, however, is full
of life. Reed buntings sing from the tops of the rushes, and a pair of
shelduck, the large black, white and chestnut ducks of the estuary, nest
each year in an old rabbit burrow on the bank above Saltcote; their
ducklings are taken down to the mud as soon as they hatch and guarded by
both parents until they can fly.

In the harbour the summer belongs to the terns, the gulls and the
people. Manx shearwaters pass the point in long lines on summer evenings,
sometimes in thousands, flying low over the water on stiff wings and
tilting from side to side; they nest on islands far to the west and come
along the coast to feed. Gannets fish offshore and can be seen diving
from a great height into the shoals of mackerel that come close in
towards the end of July. On a calm day with a shoal in the bay there may
be fifty gannets diving at once, and the sound of their plunges carries
to the shore.

The kittiwakes and the fulmars raise their young on the cliffs below the
lighthouse. The kittiwake chicks fledge in late July, and for a few days
the water below the colony is full of young birds learning to fly. The
peregrines also breed on Gull Point, on a ledge that is kept secret by
the group; in a good year they raise three young, which can be watched
hunting over the point in August.

|AUTUMN

Autumn is the season of surprises, and most of the rare birds recorded
in the parish have been found between August and November. The waders
return to the creek from the end of July, the first of them still in
their breeding plumage: spotted redshank, almost black; bar-tailed
godwits with chestnut breasts; and knot, stout grey waders that turn
red in summer. A grey phalarope, a small wader that swims like a duck
and spins on the water to stir up food, was found in the harbour after a
westerly gale on 2 October and stayed for three days, feeding among the
moorings and allowing remarkably close approach.

On misty autumn nights the lighthouse lamp still draws migrant birds,
although in much smaller numbers than in the days of the old paraffin
lamp. Redwings and song thrushes are the commonest victims, with an
occasional goldcrest or robin. The old keepers' records show that on the
night of 19 October 1908 more than three hundred birds were found dead on
the gallery in the morning, and it was the keeper of those years who first
sent his notes of the birds at the lamp to a naturalist in the county
town. The group still collects the records of birds found at the light,
which are now made by the coastguard.

Large falls of migrants happen only on a few days in each autumn, when
an easterly wind and rain bring down birds that were crossing the sea.
On such a day every bush on Gull Point may hold a warbler or a flycatcher,
and the fields behind the lighthouse fill with thrushes, finches and
larks. The best of recent falls was on 11 October last, when a
yellow-browed warbler, a tiny bird from Siberia, was found in the sycamores by
the keeper's cottage among hundreds of goldcrests and chiffchaffs.

Late in the autumn the winter visitors arrive. Brent geese, small dark
geese that have nested in the Arctic, come into the creek in November,
and their low murmuring calls can be heard from the Saltcote path on
still evenings. The first great northern diver is usually back in the
harbour by the second week of November, and the winter cycle begins
again.

|A NOTE ON COUNTING

Counting birds is less simple than it sounds. A flock of waders moves as
the tide moves, and two observers counting the same flock from different
places will rarely agree. The group's method is to count in tens, or in
fifties for large flocks, and to record the state of the tide with every
count. Members are asked to note the time, the weather and the height of
the water, and this infor-/mation is what makes a count useful years later, since
a count made at high water, when the birds are packed
on the saltmarsh, cannot be compared with one made at low water, when
they are spread over the whole of the mud. Those who would like to learn
are welcome on the monthly walks, which start from the library steps at
nine on the first Saturday of each month.

|CHECKLIST OF SPECIES MENTIONED
|
|  Brent goose            Great northern diver     Redwing
|  Common sandpiper       Greenshank               Reed bunting
|  Common tern            Grey heron               Robin
|  Cormorant              Grey phalarope           Rock pipit
|  Curlew                 Herring gull             Roseate tern
|  Dunlin                 Kittiwake                Sandwich tern
|  Fulmar                 Knot                     Shag
|  Gannet                 Little egret             Shelduck
|  Goldcrest              Manx shearwater          Song thrush
|  Great black-backed gull Peregrine               Spotted redshank
|  Bar-tailed godwit      Purple sandpiper         Stonechat
|  Black-headed gull      Redshank                 Swallow
|  Chiffchaff             Wheatear                 Whimbrel
|  Yellow-browed warbler
"""


def make_birds():
    write("BIRDS.TXT", layout(BIRDS, width=72, seed=22, hyph=0.5))


# ---------------------------------------------------------------- RECIPES.TXT
# Written in code page 437, as a DOS editor would have saved it; the French
# recipes from the twin town carry their accents as bytes above 127.

RECIPES_INTRO = """
|RECIPES FROM TOLVERN KITCHENS
|collected for the library's cookery evening, with a few from our twin
|town of Saint-Aubel-sur-Mer in Brittany

Measures are given in grams and in the old pounds and ounces, because
half of the cooks who gave us their recipes still use one and half the
other. Oven heats are given in degrees Celsius and as a gas mark. Where a
recipe came with a story, we have kept the story.
"""

# (title, story, ingredients [(item, metric, imperial)], method)
RECIPES = [
    ("Harbour Loaf (a plain white bread)",
     """Mrs Vane's recipe, as baked at the Fore Street bakery since the great
winter, scaled down for a home oven. The boats took this loaf to sea
because it keeps for four days in a tin.""",
     [("Strong white flour", "500 g", "1 lb 2 oz"),
      ("Salt", "10 g", "2 tsp"),
      ("Fresh yeast", "15 g", "1/2 oz"),
      ("Warm water", "300 ml", "1/2 pint"),
      ("Lard or butter", "15 g", "1/2 oz")],
     """1. Rub the fat into the flour and salt. Cream the yeast with a little of
the water and add it with the rest of the water to make a soft dough.

2. Knead for ten minutes on a floured board until the dough is smooth
and springs back when pressed. Cover and leave in a warm place until it
has doubled in size, about an hour.

3. Knock back, shape into a loaf, put into a greased tin and leave to
rise again for half an hour. Bake at 220 C (gas mark 7) for thirty-five
minutes, until the loaf sounds hollow when tapped underneath. Cool on a
wire rack away from draughts."""),

    ("Saffron Buns",
     """Made for the regatta and for the blessing of the boats. The saffron
must be steeped overnight or the colour will be patchy.""",
     [("Saffron", "1 good pinch", ""),
      ("Plain flour", "450 g", "1 lb"),
      ("Butter", "110 g", "4 oz"),
      ("Caster sugar", "55 g", "2 oz"),
      ("Currants", "110 g", "4 oz"),
      ("Mixed peel", "30 g", "1 oz"),
      ("Fresh yeast", "15 g", "1/2 oz"),
      ("Warm milk", "150 ml", "1/4 pint")],
     """1. Steep the saffron overnight in two tablespoons of hot water.

2. Rub the butter into the flour, stir in the sugar, fruit and peel.
Cream the yeast with a little milk, add it with the saffron water and
the rest of the milk, and mix to a soft dough. Leave to rise in a warm
place for an hour and a half; saffron dough is slow.

3. Shape into twelve buns, set them on a greased tray, prove for twenty
minutes and bake at 200 C (gas mark 6) for fifteen minutes. Brush with
sugared milk while still hot."""),

    ("Crab Soup",
     """From the wife of one of the last crab fishermen on the quay. She
says a hen crab gives the better flavour.""",
     [("Cooked crab, meat of", "1 large", ""),
      ("Butter", "30 g", "1 oz"),
      ("Onion, chopped", "1", ""),
      ("Long-grain rice", "55 g", "2 oz"),
      ("Milk", "600 ml", "1 pint"),
      ("Fish stock or water", "600 ml", "1 pint"),
      ("Single cream", "150 ml", "1/4 pint"),
      ("Anchovy essence", "a few drops", "")],
     """1. Soften the onion in the butter without letting it brown. Add the
rice and the milk and simmer until the rice is very soft.

2. Add the brown crab meat and the stock, simmer for ten minutes, then
rub through a sieve or blend until smooth.

3. Return to the pan, add the white meat and the cream, season, and heat
without boiling. A few drops of anchovy essence sharpen it."""),

    ("Fish Pie for a Winter Night",
     """The fish can be whatever the boats brought in; smoked haddock makes
it, but the harbour cooks say half smoked and half white is best.""",
     [("White fish", "450 g", "1 lb"),
      ("Smoked haddock", "450 g", "1 lb"),
      ("Milk", "600 ml", "1 pint"),
      ("Butter", "55 g", "2 oz"),
      ("Plain flour", "45 g", "1 1/2 oz"),
      ("Hard-boiled eggs", "3", ""),
      ("Parsley, chopped", "2 tbsp", ""),
      ("Potatoes", "900 g", "2 lb")],
     """1. Poach the fish gently in the milk for eight minutes. Lift it out,
flake it, and keep the milk.

2. Melt the butter, stir in the flour, and add the milk little by little
to make a smooth sauce. Fold in the fish, the quartered eggs and the
parsley, and pour into a pie dish.

3. Boil and mash the potatoes with a knob of butter, spread them over
the fish and rough the top with a fork. Bake at 200 C (gas mark 6) for
thirty minutes, until golden."""),

    ("Samphire with Butter",
     """Marsh samphire grows on the saltmarsh at Saltcote in July and August.
Pick only the tips, and never pull up the whole plant.""",
     [("Samphire tips", "250 g", "9 oz"),
      ("Unsalted butter", "30 g", "1 oz"),
      ("Black pepper", "to taste", "")],
     """1. Wash the samphire well in several changes of cold water.

2. Boil for three minutes in unsalted water, drain, and toss in the
butter with plenty of pepper. It needs no salt. Eat at once, with fish
or on its own with bread."""),
]

RECIPES_FRENCH = [
    ("Galette complète (from Saint-Aubel)",
     """Brought back by the choir from their visit to the twin town. A galette
is made with buckwheat flour (blé noir) and is always savoury; the sweet
crêpe is made with wheat.""",
     [("Buckwheat flour", "250 g", "9 oz"),
      ("Coarse salt", "1 tsp", ""),
      ("Egg", "1", ""),
      ("Water", "600 ml", "1 pint"),
      ("For each galette:", "", ""),
      ("  Jambon (ham)", "1 slice", ""),
      ("  Gruyère, grated", "30 g", "1 oz"),
      ("  Egg", "1", "")],
     """1. Beat the flour, salt, egg and half the water to a thick batter, then
beat in the rest of the water. Rest the batter for two hours, or better
overnight in a cool place.

2. Heat a heavy pan or a billig very hot, grease it with a little salted
butter, pour in a ladle of batter and spread it thin. When the edges
lift, turn it.

3. Lay on the ham and cheese, break the egg in the middle, and fold the
four sides over so that the yolk shows. Serve at once, with a bowl of
cidre brut."""),

    ("Soupe à l'oignon gratinée",
     """Madame Le Goff, who keeps the café by the port of Saint-Aubel,
makes this on market days in winter for the fishermen.""",
     [("Onions, thinly sliced", "1 kg", "2 lb 4 oz"),
      ("Butter", "55 g", "2 oz"),
      ("Plain flour", "1 tbsp", ""),
      ("Beef stock", "1.5 litres", "2 1/2 pints"),
      ("Dry white wine", "150 ml", "1/4 pint"),
      ("Stale bread", "6 slices", ""),
      ("Gruyère, grated", "110 g", "4 oz")],
     """1. Cook the onions in the butter over a low heat for forty minutes,
stirring often, until they are soft and a deep golden brown. Do not
hurry this; the colour is the flavour.

2. Sprinkle on the flour, stir for a minute, then add the wine and the
stock. Simmer for twenty minutes and season.

3. Ladle into ovenproof bowls, float a slice of bread on each, cover
thickly with the cheese and put under a hot grill until it bubbles.
Madame Le Goff says: « Pas de soupe sans pain. »"""),

    ("Crème brûlée",
     """The pâtissier of Saint-Aubel would not give us his recipe, so this is
the one the choir worked out at home. It is très simple.""",
     [("Double cream", "600 ml", "1 pint"),
      ("Vanilla pod", "1", ""),
      ("Egg yolks", "6", ""),
      ("Caster sugar", "55 g", "2 oz"),
      ("Demerara sugar, to finish", "", "")],
     """1. Bring the cream slowly to the boil with the split vanilla pod, then
leave to stand for ten minutes.

2. Whisk the yolks and sugar until pale, pour on the hot cream, whisk,
and strain into six ramekins. Stand them in a roasting tin of hot water
and bake at 150 C (gas mark 2) for thirty-five minutes, until just set.

3. Chill overnight. Sprinkle with demerara sugar and burn it under a very
hot grill (or with a kitchen torch) until it caramelises. Chill again
for an hour before serving, so that the sugar sets hard."""),
]

RECIPES_END = """
|MEASURES
|
|  1 tsp = one teaspoon (5 ml), 1 tbsp = one tablespoon (15 ml).
|  Oven heats: 150 C = gas mark 2; 180 C = 4; 200 C = 6; 220 C = 7.
|
|Our thanks to every cook in Tolvern and in Saint-Aubel who wrote down
|what they had only ever measured by hand. Bon appétit !
"""


def recipe_lines(rng, title, story, ingredients, method):
    lines = [title, "=" * len(title), ""]
    lines += layout(story, width=72, seed=rng.random(), hyph=0.3)
    lines += ["", tabrow(["INGREDIENT", "METRIC", "IMPERIAL"], [32, 48])]
    for item, metric, imperial in ingredients:
        lines.append(tabrow([item, metric, imperial], [32, 48]).rstrip("\t"))
    lines.append("")
    lines += layout(method, width=72, seed=rng.random(), hyph=0.3)
    return lines


def make_recipes():
    rng = random.Random(33)
    lines = layout(RECIPES_INTRO, width=72, seed=33)
    for r in RECIPES + RECIPES_FRENCH:
        lines += ["", ""] + recipe_lines(rng, *r)
    lines += [""] + layout(RECIPES_END)
    write("RECIPES.TXT", lines, encoding="cp437")


# ---------------------------------------------------------------- LETTERS.TXT

LETTERS = [
"""
|                                              14 Harrow Gardens
|                                              Northfield
|                                              3rd March 1990
|
|Dear Miss Quiller,

Thank you for your kind letter, and for the cutting from the Tolvern
newsletter about the library's collection of letters written by the
children who were sent to the town in the war. I was one of those
children, and I think one of my own letters must be among them, because
I remember my mother keeping every one in a biscuit tin and I know that
my sister gave the tin to someone from the library when our mother died.

I came to Tolvern in September 1940, when I was nine, with my little
brother and about forty other children from our school. We came by
train as far as Wendle Junction and then on the branch line, and I
remember that the first thing I saw of the town was the harbour, with
the water shining and the boats all leaning over on the mud because the
tide was out. I had never seen the sea, and I thought that it had gone
away and that somebody ought to fetch it back.

We were billeted with Mr and Mrs Vane at the bakery in Fore Street. I
have never forgotten the warmth of that house in the winter, with the
big oven going all night, or the smell of the bread in the morning when
we came down for breakfast. Mrs Vane made us work, mind you. My brother
and I had to carry the trays of loaves down to the quay every morning
before school, for the boats, and in the winter it was still dark and
the lamp on the end of the breakwater would be burning. The fishermen
gave us a penny each, sometimes, and once a whole crab which Mrs Vane
made into soup.

I stayed until the summer of 1944. My brother stayed longer, and in the
end he married a Tolvern girl and came back to live there after the war,
so I have been back many times, although I have not been inside the
library since it moved into the old Harbour Office. I should very much
like to see the letters, and if mine is among them I should be glad to
have a copy. I am quite willing to write down anything else I remember
of those years, if it would be of use to the library.

|Yours sincerely,
|
|Joan Pascoe (Mrs)
""",
"""
|                                              Tolvern Free Library
|                                              The Old Harbour Office
|                                              Tolvern
|                                              12th March 1990
|
|Dear Mrs Pascoe,

I was delighted to have your letter, and I am glad to tell you that
there are four letters from you in the collection, all written to your
mother from the bakery in Fore Street. I enclose copies of them. In the
second, dated November 1940, you describe the morning when you and your
brother carried the bread to the quay in a gale and a wave came over the
wall and soaked you both, and the fishermen took you into the net loft
to dry by their stove. It is one of the most vivid letters we have, and
it was read out at the library's open evening last winter, to the great
pleasure of everyone present.

We should be most grateful for anything you can write down of your
memories. Our local studies collection has a great deal about the
harbour and the fishing, but very little about the ordinary life of the
town in the war, and almost nothing from the point of view of a child.
If you find it easier to talk than to write, one of our volunteers has a
tape recorder and would be happy to visit you when you are next in
Tolvern.

You may like to know that the bakery is still there and still in the
Vane family. The present baker, Hester Vane, is the granddaughter of the
couple you lived with, and when I showed her your letter she said that
her grandmother often spoke of the two evacuee children who carried the
bread, and that she would be very glad to meet you.

|With kind regards,
|
|Ada Quiller
|Librarian
""",
"""
|                                              Tolvern Free Library
|                                              23rd November 1990
|
|The Clerk to the Parish Council
|Council Offices, Tolvern
|
|Dear Mr Rowe,
|
|Re: the library roof

I write again, on behalf of the library committee, about the state of
the roof of the Old Harbour Office. As I reported to the council in
September, the slates over the reading room are loose in several places,
and the valley gutter between the reading room and the stair tower is
blocked and cracked. In the storm of last Tuesday night water came
through the ceiling of the reading room in three places, and we had to
move the whole of the local studies shelf and the newspaper files into
the back office. Nothing was badly damaged, thanks to the prompt work of
our caretaker, who came in at six in the morning with buckets and sheets
of polythene, but we cannot expect to be so lucky all winter.

The committee asks the council, as owner of the building, to have the
roof inspected before Christmas and the worst of the slates and the
gutter repaired at once. We understand that a full repair will have to
wait for next year's budget, and the committee has already set aside a
sum from the book fund towards the cost, but a temporary repair cannot
wait. The damp is already affecting the old harbour dues books, which
are the oldest documents in our care.

I enclose a copy of the caretaker's note of the leaks, and a rough plan
of the roof showing where they are. The committee would be glad if a
member of the council could come and see for themselves.

|Yours sincerely,
|
|Ada Quiller
|Librarian, for the Library Committee
""",
"""
|                                              Mairie de Saint-Aubel-sur-Mer
|                                              Service culturel
|                                              le 8 janvier 1991
|
|Dear Madam Librarian,

Please excuse my English, which I learned at school long ago and have
not practised since. I write on behalf of our town's library to thank
you for the parcel of books about Tolvern and its harbour which your
choir brought to us in the autumn. They now have a shelf of their own in
our reading room, and the children of our school have made a large map
of your harbour, with the lighthouse and the breakwater and the bakery,
which hangs above it.

We should like to send you in return some books about our own port,
which is also a harbour of fishermen, although larger than yours, and
has also a lighthouse, on the island of Enez Du at its mouth. I think
our two towns have much in common. We also had a great winter, in 1929,
when the port was frozen for two weeks, and our bakers also kept the
town in bread, carrying the flour over the ice from the mill.

Our library is now connected to the new computer network of the
university at Rennes, and we can send and receive letters by e-mail. If
your library has such a thing, it would be a very quick way for our
two libraries to stay in touch. If not, the post is also very good.

|With my best regards, and a happy new year to the people of Tolvern,
|
|Yvonne Kerjean
""",
"""
|                                              Tolvern Free Library
|                                              2nd February 1991
|
|Dear Madame Kerjean,

Thank you for your letter, and please do not apologise for your English,
which is very much better than my French. We were all moved to hear of
the map that your children have made, and I should be very grateful if
you could send us a photograph of it to show our readers.

We should be delighted to receive books about Saint-Aubel, and I am
sure they will be read. I did not know that your port had its own great
winter and its own bakers who carried flour over the ice. I have asked
our local historian, Mrs Ellery, whether she would write a short note
comparing the two winters for our newsletter, and she is very taken with
the idea.

I am afraid our library has no computer yet, let alone e-mail, although
the county has promised one for next year. Our committee is divided on
the matter. Some of the members feel that a computer would be a well-meant
waste of money in a library of our size, and others, including
the youngest member, say that in ten years' time no library will be able
to do without one. I have been reading about a program that can search
every word of a collection of documents, so that a reader could find any
piece of infor-/mation in a moment: for instance, every mention of the harbour lamp in our whole local studies
shelf in a few seconds. That, I confess, I should like very much.

|With warm regards from all of us,
|
|Ada Quiller
""",
"""
|                                              Well Close Cottage
|                                              Tolvern
|                                              Sunday
|
|Dear Ada,

Here is the note you asked for, about the two great winters. I have done
my best with the French books, although I had to ask the schoolmaster
about several words. I think it is remarkable how alike the two stories
are, down to the bakers and the flour and the frozen mill wheel. Perhaps
every harbour town has a great winter in its memory, and every great
winter has its baker.

I have also been looking again at the old lighthouse log that the
Brennick family gave us. Did you know that the keeper noted the very
day, in the winter of 1911, when the water in the cottage butt froze so
hard that he had to break it with the lamp room axe? It might go into
the newsletter as well, if there is room.

Do come to tea on Thursday. I shall make the saffron buns, and you can
tell me what the committee decided about the computer.

|Ever yours,
|
|Margaret
""",
]


def make_letters():
    lines = [center("LETTERS FROM THE LIBRARY FILES, 1990-1991"), ""]
    for i, letter in enumerate(LETTERS):
        if i:
            lines += ["", center("* * *"), ""]
        lines += layout(letter, width=72, seed=44 + i, hyph=0.3)
    # a DOS editor's end-of-file mark after the last line
    write("LETTERS.TXT", lines, tail="\x1a")


# ---------------------------------------------------------------- MINUTES.TXT

def money(p):
    return "%d.%02d" % divmod(p, 100)


def accounts(rows, carried):
    """The treasurer's statement as a tab-aligned table; rows are
    (heading, income pence, spending pence), an income of None being the
    balance carried from the last meeting; a total line follows. Gives
    the lines and the balance to carry forward."""
    out = [tabrow(["", "Income", "Spending"], [32, 48]),
           tabrow(["", "------", "--------"], [32, 48])]
    ti = ts = 0
    for head, inc, spend in rows:
        inc = carried if inc is None else inc
        out.append(tabrow([head, money(inc) if inc else "", money(spend) if spend else ""],
                          [32, 48]).rstrip("\t"))
        ti += inc
        ts += spend
    out.append(tabrow(["", "------", "--------"], [32, 48]))
    out.append(tabrow(["Totals", money(ti), money(ts)], [32, 48]))
    out.append(tabrow(["Balance carried forward", money(ti - ts)], [32]))
    return out, ti - ts


MEETINGS = [
("Tuesday 11th September 1990", "Mrs M. Ellery (chair), Miss A. Quiller (librarian), Mr J. Hosking\n"
 "(treasurer), Mrs H. Vane, Mr P. Rowe, Miss K. Trewin", "Mr R. Jago",
 [("Balance brought forward", 41250, 0), ("Parish council grant", 60000, 0),
  ("Book sale", 8340, 0), ("Fines and reservations", 2115, 0),
  ("New books", 0, 38560), ("Binding and repairs", 0, 4200),
  ("Heating and lighting", 0, 12780), ("Caretaker", 0, 15600)],
"""1. MINUTES. The minutes of the meeting of 10th July were read, agreed
and signed.

2. MATTERS ARISING. The chair reported that the county had not yet
replied to the committee's request for help with the cost of binding
the newspaper files. Miss Quiller would write again.

3. TREASURER'S REPORT. Mr Hosking presented the accounts for the
quarter, set out below. He drew attention to the heating bill, which
was higher than last year because of the cold spring, and warned that
the winter quarter would be worse.

<ACCOUNTS>

4. LIBRARIAN'S REPORT. Miss Quiller reported that 2,184 books had been
issued in the quarter, an increase of nine per cent on the same quarter
last year, largely because of the summer visitors, who now use the
library's holiday membership. The local studies shelf had been visited
by a party from the university studying the history of the harbour.
The new edition of Mrs Ellery's history was selling well at the desk.

5. THE ROOF. Mr Rowe reported that the slates over the reading room were
loose in several places and that the valley gutter was blocked. After
discussion it was agreed that Miss Quiller should write to the parish
council, as owner of the building, asking for the roof to be repaired
before the winter.

6. THE COOKERY EVENING. Mrs Vane proposed that the library hold an
evening of local recipes in October, at which members could bring a dish
and the recipe, which would then be collected into a booklet for the
shelf. This was agreed with enthusiasm. Mrs Vane offered to provide the
bread.

7. ANY OTHER BUSINESS. Miss Trewin asked whether the library could open
on one evening a week in the winter for those who work during the day.
It was agreed to try a late opening on Thursdays until eight o'clock
from October to March, if a volunteer could be found to help the
librarian.

8. DATE OF NEXT MEETING. Tuesday 13th November at 7.30 pm."""),

("Tuesday 13th November 1990", "Mrs M. Ellery (chair), Miss A. Quiller, Mr J. Hosking, Mr R. Jago,\n"
 "Mr P. Rowe, Miss K. Trewin", "Mrs H. Vane",
 [("Balance brought forward", None, 0), ("Cookery evening", 4620, 0),
  ("Fines and reservations", 1480, 0), ("Donation (Brennick family)", 5000, 0),
  ("New books", 0, 12045), ("Heating and lighting", 0, 18830),
  ("Caretaker", 0, 10400), ("Polythene and buckets", 0, 1265)],
"""1. MINUTES. The minutes of the meeting of 11th September were agreed.

2. THE ROOF. The librarian reported that the parish council had
acknowledged her letter but had taken no action. Water had come through
the reading room ceiling in the storm of the previous week, and the
local studies shelf had been moved to the back office. The committee
thanked the caretaker for his prompt work. It was agreed that Miss
Quiller should write to the clerk again, more firmly, and that the chair
should raise the matter at the next meeting of the parish council.

3. TREASURER'S REPORT. The accounts for the period were presented. The
cookery evening had raised a useful sum, and the committee recorded its
thanks to Mrs Vane and all the cooks. A donation had been received from
the Brennick family towards the care of the lighthouse log.

<ACCOUNTS>

4. THE LIGHTHOUSE LOG. Mr Jago reported that he had begun to copy out
one year of the lighthouse log, for 1911, so that readers could use the
copy and the original could be kept safe. He had found the daily entries
of great interest, especially the notes of birds found at the lamp, the
weather, and the comings and goings of boats in the harbour. He hoped to
finish the copy by the spring.

5. LATE OPENING. The Thursday late opening had begun, with Miss Trewin as
volunteer. Attendance had been small but steady, with eleven readers on
the best evening.

6. ANY OTHER BUSINESS. Mr Rowe reported that the Harbour Commissioners
were willing to lend the library the old harbour dues books for copying,
on condition that they were kept dry. The committee noted the irony.

7. DATE OF NEXT MEETING. Tuesday 15th January at 7.30 pm."""),

("Tuesday 15th January 1991", "Mrs M. Ellery (chair), Miss A. Quiller, Mr J. Hosking, Mrs H. Vane,\n"
 "Mr R. Jago, Mr P. Rowe, Miss K. Trewin", "none",
 [("Balance brought forward", None, 0), ("Parish council grant", 60000, 0),
  ("Fines and reservations", 960, 0), ("Sale of history", 7425, 0),
  ("New books", 0, 16690), ("Heating and lighting", 0, 24410),
  ("Caretaker", 0, 15600), ("Roof repair (share)", 0, 15000)],
"""1. MINUTES. The minutes of the meeting of 13th November were agreed.

2. THE ROOF. The chair was pleased to report that the parish council had
at last had the worst of the slates replaced and the valley gutter
cleared and relined, just before Christmas. The committee had agreed to
pay a share of the cost from the book fund. The local studies shelf
would be moved back into the reading room once the ceiling had dried
out, which the builder thought would take about a month.

3. TREASURER'S REPORT. The accounts were presented. The heating bill for
the winter quarter was the highest the library had ever paid.

<ACCOUNTS>

4. A COMPUTER FOR THE LIBRARY. The librarian reported that the county
had offered the library a personal computer in the next financial year,
with a printer, for use in the library's work. She had read of a
program, sold for such computers, which could take the whole text of a
collection of documents and search every word of it in a few seconds,
and she proposed that the library's local studies texts be typed into
the computer so that readers could search them in this way. She gave as
an example a reader who wished to find every mention of the harbour lamp
in the history, the lighthouse log and the letters.

There followed a long discussion. Mr Hosking doubted whether the cost of
typing the texts could be justified. Miss Trewin said that the typing
could be done by volunteers over the winter evenings and that she would
be glad to help. Mrs Vane asked whether the recipes could be included.
It was agreed that Miss Quiller should find out more about the program
and its price, and report to the next meeting.

5. WELL CLOSE. Mr Rowe reported that the parish engineer's report on the
water supply, commissioned after last winter's floods, was now complete,
and that the engineer had offered a copy to the library. This was
accepted with thanks.

6. DATE OF NEXT MEETING. Tuesday 12th March at 7.30 pm."""),

("Tuesday 12th March 1991", "Mrs M. Ellery (chair), Miss A. Quiller, Mr J. Hosking, Mrs H. Vane,\n"
 "Mr P. Rowe, Miss K. Trewin", "Mr R. Jago",
 [("Balance brought forward", None, 0), ("Fines and reservations", 1105, 0),
  ("Book sale", 5260, 0), ("Grant (computer typing)", 15000, 0),
  ("Donation (Mrs Pascoe)", 2500, 0),
  ("New books", 0, 4500), ("Heating and lighting", 0, 9365),
  ("Caretaker", 0, 10400), ("Typing paper and ribbons", 0, 2340)],
"""1. MINUTES. The minutes of the meeting of 15th January were agreed.

2. THE COMPUTER. Miss Quiller reported on the text search program,
about which she had obtained full infor-/mation from the suppliers. It
runs on an ordinary personal computer, and it works in four steps: the
text files are first converted into a textbase, then every word is
cited and the citations sorted into an index, and finally a reader can
look up any word, or combine words with AND, OR and NOT, and read the
pages where they occur on the screen. Words of fewer than three letters
are not indexed, and common words such as THE and AND can be left out
by listing them in an exclusion file. The price was within the grant
that the county had offered for typing, which had now been received.

The committee agreed to buy the program, and to begin with the history
of the harbour, the bird notes, the lighthouse log, the letters, the
recipes and the pump manual, which between them were thought to be the
texts most asked for by readers. Miss Trewin and two other volunteers
would type the texts in the evenings.

3. TREASURER'S REPORT. The accounts were presented and agreed.

<ACCOUNTS>

4. THE LIGHTHOUSE LOG. In Mr Jago's absence the librarian reported that
the copy of the 1911 log was finished and had been placed on the local
studies shelf.

5. ANY OTHER BUSINESS. Mrs Vane reported that Mrs Pascoe, who had stayed
at the bakery as an evacuee in the war, would visit Tolvern in May and
had agreed to record her memories for the library.

6. DATE OF NEXT MEETING. Tuesday 14th May at 7.30 pm."""),
]


def make_minutes():
    lines = [center("TOLVERN FREE LIBRARY"), center("Minutes of the Library Committee"), ""]
    rng = random.Random(55)
    balance = 0
    for i, (date, present, apologies, rows, body) in enumerate(MEETINGS):
        if i:
            lines.append(FF)
        lines += ["", "MEETING HELD IN THE READING ROOM ON " + date.upper(), ""]
        lines += layout("PRESENT: " + present.replace("\n", " "), width=72, seed=1,
                        hyph=0)
        lines += ["APOLOGIES: " + apologies, ""]
        parts = body.split("<ACCOUNTS>")
        lines += layout(parts[0], width=72, seed=rng.random(), hyph=0.3)
        table, balance = accounts(rows, balance)
        lines += [""] + table
        lines += [""] + layout(parts[1], width=72, seed=rng.random(), hyph=0.3)
        lines += ["", "Signed ........................ (chair)"]
    write("MINUTES.TXT", lines)


# ---------------------------------------------------------------- POEMS.TXT

POEMS = """
|THREE POEMS OF THE HARBOUR
|from the Tolvern Writers' Circle anthology
|
|
|THE KEEPER'S WINTER
|
|At four the lamp, at eight the tea,
|At twelve the wicks, the glass, the oil;
|The dark comes early off the sea
|And stays as long as men can toil.
|
|He writes the wind, he writes the rain,
|He writes the boats that cross the bar,
|And every morning, plain and plain,
|He writes the birds that struck the star.
|
|The town below him sleeps in stone,
|The harbour water turns to lead;
|He keeps the light for those alone
|Still out beyond the Skerrow head.
|
|And when the sun comes grey and slow
|Across the frozen creek and weir,
|He puts the lamp out, turns to go,
|And writes: "All well. No vessels near."
|
|
|BREAD ROUND, 1940
|
|Two children and a tray of loaves
|Go down the hill before the light,
|Past shuttered shops and sleeping coves,
|The breakwater lamp still burning white.
|
|The fishermen with salt-stiff hands
|Take warm bread from a stranger's child,
|And no one on the quay understands
|How far she came, or why she smiled.
|
|She thought the sea had gone away
|The day she came. It had not gone.
|It came back twice in every day,
|And she came back, and it went on.
|
|
|LOW WATER
|
|  The creek lets go of the sea
|  and the mud comes up shining,
|  printed with the feet of birds
|  and the long script of the channel.
|
|  A heron, grey as a drowned post,
|  waits for the water to remember it.
|  The curlews call it back.
|  Six hours. It always comes.
|
|
|                                    -- members of the Circle, 1990
"""


def make_poems():
    write("POEMS.TXT", layout(POEMS))


# ---------------------------------------------------------------- DIARY.TXT
# Typed on a Unix machine at the college: LF line ends.

DIARY = """
|A WALKING DIARY: WENDLE TO TOLVERN AND BACK
|kept by Daniel Orme, August 1981, and given to the library by the author

|Saturday 8th August

Left the city on the early train with a rucksack that is far too heavy
and a map that is far too small. Changed at Wendle Junction, which is a
platform, a bench and a cat. The branch line to Tolvern closed years ago,
so the plan is to walk: down the valley to the coast, then west along
the cliff path to Tolvern, three days at an easy pace, and back by the
bus.

The valley is green and steep and full of the sound of water. Walked
eleven miles and camped in a field by a farm whose owner charged me
nothing and sold me a dozen eggs for the price of a newspaper. Cooked
four of them on the stove, badly. Bed at ten, with an owl somewhere
overhead.

|Sunday 9th August

Reached the sea at noon. The path comes out of a wood on to the top of a
cliff, and there is the whole bay laid out below, blue and enormous, with
a lighthouse far off on a point to the west. That, according to the
map, is Gull Point, and Tolvern is in the creek behind it.

The cliff path is harder than the valley. It goes down into every cove
and up again on the other side, and by the afternoon my legs had
opinions about it. Saw gannets diving far out, and a seal in one of the
coves, lying on a rock like a sack of wet flour, watching me with great
patience. Camped on a headland with a view of the lighthouse, and
watched its lamp come on at dusk: one white flash every ten seconds, as
regular as a heartbeat. Counted it for twenty minutes before I slept.

|Monday 10th August

Rain in the night, and a grey wet morning. Packed up a soaking tent and
walked the last six miles to Tolvern in a drizzle that came in off the
sea in curtains. Came down the hill into the town at two o'clock, past a
sign that said, and I copied it exactly because I liked it so much:

|TOLVERN -- PLEASE DRIVE SLOWLY -- CHILDREN, DOGS, FISHERMEN AND VISITORS MAY BE ON THE ROAD AT ANY TIME OF THE DAY OR NIGHT

The town is small and built of grey stone, all steep streets and steps
running down to the harbour. Found a room at the Ship Inn for two
nights, hung the tent in their shed to dry, and went straight to the
bakery in Fore Street, which a man on the bus had told me about on the
way to Wendle. It deserved it. Ate a saffron bun in the doorway and went
back in for another, and a loaf for tomorrow.

In the evening walked out along the breakwater to the end, where there
is a small lamp on an iron post, and sat watching the boats come in. The
water in the harbour was flat and green and full of the reflections of
the houses. A heron stood on the mud by the old quay, not moving at all,
the whole time I was there.

|Tuesday 11th August

Spent the morning in the library, which is in the old Harbour Office on
the quay: one long reading room with a view over the water, and a very
helpful librarian who found me a history of the harbour and one of the
old log books of the lighthouse, lent by a keeper's family. The log is
wonderful. Every day of the
year the keeper wrote down the wind, the weather, the time the lamp was
lit and put out, the oil he used, and the boats he saw, and sometimes a
line about something else: a bird at the lamp, a storm, a visit from the
inspector, his wife's birthday. Read a whole month of it and then made
myself stop.

In the afternoon walked out to Gull Point. The lighthouse is white and
squat and smaller than it looks from the sea, with a little cottage at
its foot where the keeper lives. He was in the garden and showed me the
lamp room at the top, up a spiral stair of iron steps. The lamp itself
is inside a great lens of glass prisms, like a beehive made of ice, and
the whole thing turns on a bath of mercury. He says he has been keeper
here for eleven years and that the light will be made automatic within
a few years, and then there will be no keeper at all. He did not seem to
mind as much as I did.

Watched kittiwakes on the cliff below the light and a peregrine that went
over like a thrown stone. Back to the Ship for crab soup and an early
night.

|Wednesday 12th August

A storm. Woke to the sound of wind in the chimney and the rain hitting
the window like gravel. By breakfast it was blowing a full gale from the
south-west and the sea was coming over the end of the breakwater in
great sheets of spray. Half the town was on the quay watching it, in
oilskins. Nobody went to sea.

Could not leave, so stayed another night at the Ship and spent the day
in the library again, reading about the great winter of 1881, when
eleven men were drowned on the bar in a gale like this one. The
librarian told me that a lamp is lit every January in the church porch
for them. In the afternoon the wind dropped a little and I went down to
the quay, where the harbour master was checking the moorings. He said
the breakwater was the only reason the boats were still in one piece,
and that in his grandfather's day a gale like this would have put half
of them on the beach.

|Thursday 13th August

Clear and bright after the storm, with the sea still heavy and the air
washed clean. Walked up to Well Close above the town, where there is an
old pumping station in a stone building, now empty, with the date 1902
over the door. Looked through the window at a great green engine with
brass fittings and a flywheel taller than a man. A woman walking her dog
told me that the pump used to supply the whole town and that the
harbour hydrant was fed from it, and that the engineer who ran it kept
it as clean as a kitchen.

Caught the afternoon bus back to Wendle, with a loaf from the bakery in
the rucksack for the train. Sat by the window and watched the bay go out
of sight behind the hills. I shall come back in the winter, I think, to
see the harbour as the keeper saw it: dark at four, with the lamp on the
point and the boats coming home over the bar.

|Postscript, December

Came back for three days in the week before Christmas, as I promised
myself. The harbour in winter is a different place: empty of yachts,
grey and quiet, with the fishing boats three deep against the quay and
the gulls standing on the breakwater with their backs to the wind. The
bakery was full of people buying bread for the holiday, and the library
had a fire in the grate and a notice about the lamp in the church
porch. I went on the Sunday and saw it lit. There were perhaps forty
people there, and nobody said very much, and afterwards we all went down
to the quay and looked at the water.
"""


def make_diary():
    write("DIARY.TXT", layout(DIARY, width=74, seed=66, hyph=0.3), eol="\n")


# ---------------------------------------------------------------- GLOSSARY.TXT

GLOSSARY = [
    ("BALLAST", "Stone, sand or iron carried low in a vessel to make her stand up to her sails. Ships that came to Tolvern for fish often came in ballast, and the heaps of foreign stone they left on the beach below the chapel can still be picked out by their colour."),
    ("BAR", "The bank of sand and shingle across the mouth of the creek, dry at low water. See the history of the harbour, where the bar is the main character."),
    ("BILLIG", "The round flat iron plate on which galettes are cooked in Brittany. A word learned from the twin town."),
    ("BLESSING OF THE BOATS", "A service held on the quay on the first Sunday in May, when the boats are decorated and the vicar blesses the harbour and the water."),
    ("BOLLARD", "A short thick post of iron or stone on a quay, to which mooring ropes are made fast. The oldest on the old quay is a ship's cannon set upright in the stone."),
    ("BREAKWATER", "The granite wall that runs out from Gull Point to shelter the harbour mouth, finished in 1897."),
    ("BUTT", "A large barrel, especially one set under a downpipe to catch rain water. The lighthouse cottage had two."),
    ("CELLAR", "In Tolvern, a fish cellar: a stone building on the waterfront in which pilchards were salted and pressed. Not necessarily below ground."),
    ("COXSWAIN", "The person in charge of a lifeboat and its crew."),
    ("CRABBER", "A small open boat used for setting crab pots close inshore."),
    ("CREEK", "The tidal inlet on which the town stands; also any small tidal inlet."),
    ("DIVER", "(1) A bird of the family of the great northern diver, which winters in the harbour. (2) The man in the brass helmet who prepared the foundations of the breakwater."),
    ("DREDGING", "Clearing sand and mud from the bed of the harbour so that boats may float. The breakwater made it necessary every few years."),
    ("DUES", "Harbour dues: the charge made on boats for the use of the quay, first collected in 1661."),
    ("EBB", "The falling tide; the time between high water and low water."),
    ("FLOOD", "(1) The rising tide. (2) Water over land that is normally dry, as in the winter floods that the parish engineer reports on."),
    ("GALLERY", "The narrow railed walk around the outside of the lighthouse lantern, from which the keeper cleaned the glass."),
    ("GIG", "A long, light rowing boat, once used by pilots racing each other to meet incoming ships; now raced for sport."),
    ("GURNARD", "A fish with a large bony head, common in crab pots, and good in a fish pie if you can be bothered with the bones."),
    ("HARD", "A firm place on a muddy shore where boats can be hauled out or landed."),
    ("HOLLOWAY", "A lane sunk deep below the level of the fields by centuries of use. Holloway Cross, where the spring is, takes its name from one."),
    ("HURDLE", "A panel woven of hazel rods, used for fences and for the old fish traps on the creek."),
    ("HYDRANT", "A pipe with a valve from which water can be drawn from the main. The harbour hydrant on the quay supplied the ships' water."),
    ("KEEPER", "The person who keeps a lighthouse: lights the lamp, trims the wicks, cleans the lens and writes the log."),
    ("LANTERN", "The glazed room at the top of a lighthouse in which the lamp stands."),
    ("LEAT", "An open channel that carries water to a mill wheel."),
    ("LENS", "The great glass of prisms that gathers the light of the lamp into a beam."),
    ("LOG", "The daily written record kept by a lighthouse keeper or by the master of a vessel."),
    ("MOORING", "A fixed anchor or chain on the bed of the harbour to which a boat is made fast."),
    ("NEAPS", "The tides of the quarter moons, when the range between high and low water is least. Compare SPRINGS."),
    ("NET LOFT", "An upper room over a fish cellar or boathouse where nets are mended and stored, usually with a stove."),
    ("PARAFFIN", "Mineral lamp oil. The lighthouse lamp burned it from 1871."),
    ("PILCHARD", "A small oily fish of the herring family, once caught in huge shoals and the basis of the town's trade."),
    ("POOL", "The sheltered water of the harbour behind the breakwater."),
    ("QUAY", "A wall of stone beside which boats lie to load and unload. Tolvern has the old quay, the east quay and the fish quay."),
    ("ROADS", "A stretch of sheltered water outside a harbour where vessels may lie at anchor. The Skerrow roads lie east of the rocks."),
    ("SALTCOTE", "The field on the east shore of the creek where salt was once made; from an old word for a salt house."),
    ("SAMPHIRE", "A fleshy green plant of the saltmarsh, eaten as a vegetable in late summer."),
    ("SKERROW", "The reef of rocks to the east of the harbour mouth, awash at high water."),
    ("SPRINGS", "The tides of the new and full moon, when the range between high and low water is greatest. Nothing to do with the season."),
    ("STANDPIPE", "A pipe rising from the water main with a tap at the top, in the street, from which households without a tap of their own drew water."),
    ("STEWARD", "The manager of an estate on behalf of its lord, and, in Tolvern, the man who collected the harbour dues."),
    ("SWELL", "Long waves that come in from a distant storm, often in fine weather, and that break on the bar."),
    ("TRAWLER", "A fishing vessel that drags a net along the bottom. In both wars armed trawlers swept the approaches for mines."),
    ("WICK", "The woven cotton strip that draws the oil up into the flame of a lamp; it must be trimmed square for a clean light."),
    ("WINCH", "A drum turned by a handle or an engine for hauling a rope or chain; every boat on the hard was once pulled up by one."),
]


def make_glossary():
    lines = [center("A GLOSSARY OF HARBOUR AND LOCAL WORDS"),
             center("for readers of the local studies shelf"), "",
             "Words in capitals within an entry have entries of their own.", ""]
    rng = random.Random(77)
    for word, text in GLOSSARY:
        lines += [word]
        lines += wrap_paragraph(text, 72, rng, 0.35, indent="    ", hang="    ")
        lines.append("")
    write("GLOSSARY.TXT", lines)


# ---------------------------------------------------------------- CATALOG.TXT
# Kept by a volunteer on the college's Unix machine: LF line ends, tabs.

CATALOG = [
    ("Local history", [
        ("LH 1", "Ellery, Margaret", "A Short History of Tolvern Harbour", "1989"),
        ("LH 2", "Ellery, Margaret", "Tolvern: Church and Chapel", "1976"),
        ("LH 3", "Hosking, Richard", "Notes on the Harbour Dues", "1885"),
        ("LH 4", "(anon.)", "The Great Storm and Frost of 1881", "1881"),
        ("LH 5", "Trewin, Henry", "The Breakwater: a Record of the Works", "1898"),
        ("LH 6", "Marsh, Edwin", "Forty Years on the Quay", "1950"),
        ("LH 7", "Kitto, Samuel", "Account of the Pilchard Fishery", "1860"),
        ("LH 8", "Rowe, Peter", "The Tolvern Branch Line", "1979"),
        ("LH 9", "Pascoe, Joan", "Evacuee: a Tolvern Childhood", "1991"),
        ("LH 10", "Tolvern School", "Our Town: a Project by Class Four", "1985"),
    ]),
    ("Lighthouse and sea", [
        ("LS 1", "Brennick, Tomas", "Log of Gull Point Light, 1911 (copy)", "1991"),
        ("LS 2", "(Trinity return)", "Gull Point: Specification of the Lamp", "1910"),
        ("LS 3", "Jago, R.", "Wrecks of the Tolvern Bar", "1972"),
        ("LS 4", "Vosper, Ann", "The Tolvern Lifeboat, 1866-1966", "1966"),
        ("LS 5", "(Admiralty)", "Chart: Tolvern Creek and Approaches", "1904"),
        ("LS 6", "Harbour Office", "Tide Tables for Tolvern Bar", "1991"),
    ]),
    ("Natural history", [
        ("NH 1", "Jago, R. (ed.)", "Field Notes on the Birds of the Creek", "1990"),
        ("NH 2", "Polglaze, Edith", "Wild Flowers of Cliff and Saltmarsh", "1958"),
        ("NH 3", "Tolvern N.H. Group", "Birds Found at the Lamp, 1903-1983", "1984"),
        ("NH 4", "Rowe, Susan", "Seaweeds of the Skerrow", "1982"),
    ]),
    ("Water, works and engines", [
        ("WW 1", "Fetch, Lorna", "Report on the Water Supply of Tolvern", "1990"),
        ("WW 2", "(makers)", "Well Close Pump: Instruction Manual", "1948"),
        ("WW 3", "Medical Officer", "Report on the Fever in Quay Row", "1893"),
        ("WW 4", "(parish)", "Plans of the Deep Well and Reservoir", "1901"),
    ]),
    ("Food and household", [
        ("FH 1", "Library Committee", "Recipes from Tolvern Kitchens", "1990"),
        ("FH 2", "Vane, Hester", "A Baker's Year", "1987"),
        ("FH 3", "Women's Institute", "The Tolvern Cookery Book", "1936"),
    ]),
    ("Letters, diaries and verse", [
        ("LD 1", "Library files", "Letters from the Library Files", "1991"),
        ("LD 2", "Orme, Daniel", "A Walking Diary: Wendle to Tolvern", "1981"),
        ("LD 3", "Writers' Circle", "Three Poems of the Harbour", "1990"),
        ("LD 4", "(various)", "Letters of the Evacuated Children", "1940"),
        ("LD 5", "Library Committee", "Minutes, 1990-1991", "1991"),
    ]),
]


def make_catalog():
    lines = ["TOLVERN FREE LIBRARY -- LOCAL STUDIES SHELF", "Catalogue, spring 1991", "",
             "Items marked * are for reference only and may not be borrowed.",
             "Ask at the desk for the originals of items marked (copy).", "",
             tabrow(["SHELF", "AUTHOR", "TITLE", "YEAR"], [8, 32, 72]),
             tabrow(["-----", "------", "-----", "----"], [8, 32, 72])]
    rng = random.Random(88)
    for section, items in CATALOG:
        lines += ["", section.upper(), ""]
        for mark, author, title, year in items:
            ref = "*" if rng.random() < 0.3 or year < "1900" else ""
            lines.append(tabrow([mark, author, title + ref, year], [8, 32, 72]))
    lines += ["", "%d items." % sum(len(i) for _, i in CATALOG)]
    write("CATALOG.TXT", lines, eol="\n")


# ---------------------------------------------------------------- TIDES.TXT

def make_tides():
    """Predicted tides at the bar, from a simple model of the harbour office's
    constants: high water moves on about 50 minutes a day and the range
    swings between springs and neaps over a fortnight."""
    import math
    days = ["Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Mon"]
    months = [("JANUARY", 31), ("FEBRUARY", 28), ("MARCH", 31)]
    lines = ["TOLVERN BAR -- PREDICTED TIDES, JANUARY TO MARCH 1991",
             "Times are local; heights in metres above chart datum.",
             "The bar may be crossed by small craft from two hours before high",
             "water until two hours after, in fair weather only. Ask the harbour",
             "master before crossing in any swell.", ""]
    n = 0
    for month, length in months:
        lines += ["", month, "",
                  tabrow(["Date", "High", "Height", "High", "Height", "Low", "Low"],
                         [8, 16, 24, 32, 40, 48]),
                  tabrow(["", "water", "m", "water", "m", "water", "water"],
                         [8, 16, 24, 32, 40, 48])]
        for d in range(1, length + 1):
            base = (4 * 60 + 10 + n * 50) % (24 * 60 + 50)
            hw1 = base % (12 * 60 + 25)
            hw2 = hw1 + 12 * 60 + 25
            amp = 1.6 + 1.1 * math.cos(2 * math.pi * (n + 3) / 14.77)
            h1, h2 = 3.2 + amp, 3.2 + amp - 0.15
            lw1 = (hw1 + 6 * 60 + 12) % (24 * 60)
            lw2 = (lw1 + 12 * 60 + 25) % (24 * 60)
            def t(m):
                m %= 24 * 60
                return "%02d%02d" % divmod(m, 60)
            cells = ["%s %2d" % (days[n % 7], d), t(hw1), "%.1f" % h1]
            if hw2 < 24 * 60:
                cells += [t(hw2), "%.1f" % h2]
            else:
                cells += ["----", ""]
            cells += [t(min(lw1, lw2)), t(max(lw1, lw2))]
            lines.append(tabrow(cells, [8, 16, 24, 32, 40, 48]).rstrip("\t"))
            n += 1
    lines += ["", "Springs are marked by the highest waters; the lowest low waters of",
              "the quarter fall near 17th February, when the mud below the old quay",
              "is uncovered as far as the wooden stakes of the old fish trap."]
    write("TIDES.TXT", lines, eol="\n")


# ---------------------------------------------------------------- lighthouse-keepers-log.txt
# The one file with a long lower-case name: the textbase keeps its first
# 12 characters as the document name.

LOG_HEAD = """
|GULL POINT LIGHT -- KEEPER'S LOG FOR THE YEAR 1911
|
|Kept by Tomas Brennick, principal keeper. Copied from the original
|in the Tolvern Free Library by R. Jago, 1991. The keeper's own
|abbreviations are kept: Wind = direction and force on the Beaufort
|scale, Bar. = barometer in inches, gal and pts = gallons and pints of
|paraffin burned in the lamp. Times are Greenwich time, as the keeper
|kept them.

|Copyist's note. The keeper wrote a line or two for every day of the
|year without fail. Where a word could not be read it is shown as [?].
"""

MONTHS = [("January", 31), ("February", 28), ("March", 31), ("April", 30),
          ("May", 31), ("June", 30), ("July", 31), ("August", 31),
          ("September", 30), ("October", 31), ("November", 30), ("December", 31)]
WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]   # 1 Jan 1911 was a Sunday
POINTS = ["N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
          "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"]

BOATS = ["Good Intent", "Boy Tom", "Three Sisters", "Morning Star", "Rose of Tolvern",
         "Guide Me", "Snowdrop", "Faith", "Brothers", "Little Ellen", "Willing Lass",
         "Provider"]
TRADERS = [("ketch", "Mary Kitto", "coal"), ("schooner", "Ellen Trewin", "salt"),
           ("steamer", "Wendle", "coal"), ("ketch", "Unity", "timber"),
           ("schooner", "Hope", "flour"), ("steamer", "Skerrow", "general cargo"),
           ("ketch", "Pride of the West", "lime"), ("schooner", "Ocean Gem", "slate")]

# The keeper's remarks by kind; {boat}, {trader} and the like are filled in.
CHORES = [
    "Cleaned lens and lantern glass; polished the brasswork.",
    "Trimmed wicks twice in the night.",
    "Whitewashed the inside of the oil store.",
    "Cleaned the lamp chimney, which was smoking.",
    "Wound the clockwork of the lens at each watch.",
    "Swept the gallery and the stair.",
    "Painted the railings of the gallery.",
    "Mended the cottage gate, broken by the wind.",
    "Dug the potato bed in the cottage garden.",
    "Cleaned the rain water butts and the gutter of the cottage.",
    "Carried up oil from the store to the lamp room: six cans.",
    "Took the spare lamp apart and cleaned every part of it.",
    "Cut new wicks from the roll and stored them dry.",
    "Sharpened the wick scissors.",
    "Put new washers in the oil pump of the lamp.",
    "Scraped the salt off the lantern panes, outside, from the gallery.",
    "Checked the lightning conductor and its earth.",
    "Oiled the bearings of the lens carriage.",
]
HARBOUR_NOTES = [
    "Boats out to the long lines at dawn, all home by the afternoon tide.",
    "The {boat} came over the bar at high water with a good catch of fish.",
    "The {trader} inward over the bar with {cargo}, lay at the east quay.",
    "The {trader} outward on the morning tide, light.",
    "No boats out; too much sea on the bar.",
    "The pilot gig out to meet the {trader}.",
    "Watched the {boat} cross the bar at dusk; a heavy sea breaking on it, but she came in safe.",
    "Boats lying in the harbour all day for want of bait.",
    "Three boats out to the crab pots under the Skerrow.",
    "The harbour master came up the hill to ask the state of the sea off the point.",
    "The {boat} aground on the bar for an hour on the ebb; floated off undamaged.",
    "Seven boats out after mackerel; seen working off the point all afternoon.",
]
WEATHER_NOTES = {
    "calm": ["Sea like glass all day.", "Fine and clear; the Skerrow plain to see.",
             "A mild still day; smoke from the town going straight up.",
             "Very clear night; the light of the next station seen all night."],
    "fresh": ["Fresh breeze and a lumpy sea off the point.",
              "Wind freshening through the day.",
              "Bright and breezy; good drying weather.",
              "Cloudy, with a moderate sea running.",
              "White horses all across the bay."],
    "fog": ["Fog came in off the sea at noon; could not see the breakwater.",
            "Thick fog all night; kept watch on the gallery and rang the bell.",
            "Fog in patches; the lamp showing a halo in it.",
            "Sea mist at dusk, clearing before midnight."],
    "rain": ["Rain squalls all day.", "Heavy rain in the night, clearing at dawn.",
             "Drizzle and low cloud; lantern panes streaming.",
             "Showers, with bright intervals."],
    "gale": ["A gale all night; the tower shaking in the gusts.",
             "Heavy sea on the bar; spray over the end of the breakwater.",
             "Blowing very hard at dusk; lit the lamp early.",
             "Storm from the {wind}; no boats out; sea breaking over the Skerrow."],
    "frost": ["Hard frost; the path to the tower like glass.",
              "Frost at dawn, the grass white to the cliff edge.",
              "Very cold; ice in the rain water butt."],
    "snow": ["Snow showers in the afternoon, lying on the point.",
             "Snow in the night; swept the gallery before dawn."],
}
BIRD_NOTES = [
    "Found {n} redwings dead on the gallery this morning.",
    "Birds about the lamp from midnight: {n} thrushes and a woodcock found dead at dawn.",
    "Many small birds at the light in the mist; picked up {n} and sent a note of them to the naturalist.",
    "{n} starlings struck the glass in the night.",
    "A goldcrest found alive on the gallery and let go in the garden.",
    "Skylarks about the lamp all night, but few killed.",
]
SUMMER_NOTES = [
    "Visitors to the tower in the afternoon; showed them the lamp.",
    "The kittiwakes busy on the cliff below the tower.",
    "Bathing parties on the beach below the chapel.",
    "Gannets diving off the point all morning.",
    "A party of schoolchildren up to see the lamp, with their master.",
    "Hay cut in the field behind the cottage.",
]
# Days with an entry of their own: (month, day, remark)
EVENTS = {
    (1, 2): "New Year's gift of a goose from the harbour master, with thanks for the light.",
    (1, 16): "The oil tender came in; landed 400 gallons of paraffin and a box of wicks.",
    (1, 27): "Very hard frost all night. The water in the cottage butt frozen so hard that I had to break it with the lamp room axe before we could fill the kettle.",
    (1, 28): "Frost holding. The upper creek frozen from the mill to the old quay, they say, for the first time since the great winter.",
    (1, 29): "Still frozen. Took a can of hot water up to the lamp room to warm the oil, which had gone thick.",
    (2, 14): "My wife's birthday. The Vanes sent up a saffron cake from the bakery by the boy.",
    (3, 6): "The inspector came by the morning train and walked out to the point. Examined the lamp, the lens, the log and the oil store; found all in order and said so.",
    (3, 21): "Equinox gales beginning. The breakwater lamp blown out in the night and relit by the harbour master at 3 am.",
    (4, 12): "First swallows round the cottage. Sandwich terns off the point.",
    (5, 7): "Blessing of the boats on the quay; could hear the band from the gallery.",
    (6, 12): "Began painting the tower, outside, from the cradle. White lead and oil.",
    (6, 22): "Coronation day. Flags on every boat in the harbour and a bonfire on the hill at night, which I logged, lest anyone take it for a light.",
    (6, 28): "Finished painting the tower. It looks very well from the quay.",
    (7, 19): "The lens stopped turning at 1.10 am; the clockwork weight cord broken. Turned the lens by hand for the rest of the night, fifteen minutes at a time, with my wife.",
    (7, 20): "Fitted the spare cord. Lens turning correctly; timed the flash at ten seconds.",
    (8, 10): "Regatta in the harbour. Gig races won by the Dove. Very hot; the hottest day I remember here.",
    (8, 26): "Water short in the town after the dry summer; the standpipes in Quay Row turned off at night.",
    (9, 14): "The oil tender came in; landed 500 gallons of paraffin, new chimneys and a crate of spare glass.",
    (10, 19): "Great numbers of birds at the lamp in the mist from 9 pm until 4 am. Picked up 212 dead on the gallery at dawn: redwings, thrushes, blackbirds, starlings, larks and three woodcock. Sent a list to the naturalist.",
    (11, 5): "Bonfire night in the town. Rockets seen from the gallery; logged.",
    (11, 24): "Severe gale from the SW. At 11 pm a flare seen off the Skerrow. Telephoned the coastguard; the lifeboat launched at 11.40 and brought in the crew of the ketch Unity, all safe. The ketch drove ashore and broke up.",
    (12, 11): "Wreckage of the Unity still coming ashore below the point; timber stacked by the harbour master on the quay.",
    (12, 25): "Christmas Day. Dinner at the cottage with my wife and the assistant keeper. The lamp lit at the usual hour.",
    (12, 31): "End of the year. Oil burned in the year: see totals. The light has been shown every night of the year, and thank God for it.",
}

# The wind (a point of the compass, by number) and force the events ask for.
EVENT_WEATHER = {(3, 21): (10, 9), (8, 10): (12, 1), (10, 19): (4, 2),
                 (11, 24): (10, 10), (11, 25): (11, 8)}


def sun_times(doy):
    """Sunrise and sunset at the point, in minutes after midnight GMT: a
    smooth curve through the times the keeper logged."""
    import math
    s = math.sin(2 * math.pi * (doy - 80) / 365.0)
    sunset = 18 * 60 + 25 + 125 * s
    sunrise = 6 * 60 + 10 - 125 * s
    return int(sunrise), int(sunset)


def clock(m, pm):
    h, mi = divmod(int(m), 60)
    if pm:
        h -= 12
    return "%d.%02d" % (h, mi)


def make_log():
    rng = random.Random(1911)
    lines = layout(LOG_HEAD)
    doy, wd = 0, 0
    wind, swing = 10, 0.0
    year_oil = 0
    for mi, (month, length) in enumerate(MONTHS, start=1):
        lines += ["", "", month.upper() + " 1911", ""]
        month_oil, fog_nights, gales = 0, 0, 0
        winter = mi in (1, 2, 3, 11, 12)
        summer = mi in (6, 7, 8)
        for d in range(1, length + 1):
            # the weather walks from day to day
            wind = (wind + rng.choice([-2, -1, 0, 0, 0, 1, 1, 2])) % 16
            if rng.random() < 0.15:
                wind = rng.choice([9, 10, 11, 12])          # back to the west
            usual = 5 if winter else 3 if summer else 4
            swing = 0.7 * swing + rng.gauss(0, 1.3)
            force = max(0, min(10, round(usual + swing)))
            if (mi, d) in EVENT_WEATHER:
                wind, force = EVENT_WEATHER[(mi, d)]
            bar = max(28.70, min(30.60, 29.95 - 0.09 * (force - usual) * 1.4
                                 + rng.uniform(-0.08, 0.08)))
            if force >= 8:
                kind = "gale"
                gales += 1
            elif winter and force <= 2 and rng.random() < 0.6:
                kind = rng.choice(["frost", "frost", "snow"] if mi in (1, 2) else ["frost"])
            elif force <= 3 and rng.random() < 0.3:
                kind = "fog"
            elif rng.random() < 0.4:
                kind = "rain"
            elif force <= 3:
                kind = "calm"
            else:
                kind = "fresh"
            if mi == 1 and 27 <= d <= 29:
                kind, force = "frost", 1
            if kind == "fog":
                fog_nights += 1
            trend = rng.choice(["rising", "falling", "steady"])
            sunrise, sunset = sun_times(doy)
            lit, out = sunset - rng.randint(2, 12), sunrise + rng.randint(2, 12)
            night = (24 * 60 - lit + out) / 60.0
            pints = round(night * 1.15 + rng.uniform(-0.6, 0.6) + (1 if kind == "gale" else 0))
            month_oil += pints
            entry = ("%s %d %s.  Wind %s %d.  Bar. %.2f, %s."
                     % (WEEKDAYS[wd], d, month[:3], POINTS[wind], force, bar, trend))
            lamp = ("Lamp lit %s pm, out %s am.  Oil %d gal %d pts."
                    % (clock(lit, True), clock(out, False), pints // 8, pints % 8))
            remarks = []
            if (mi, d) in EVENTS:
                remarks.append(EVENTS[(mi, d)])
            else:
                wn = rng.choice(WEATHER_NOTES[kind]).format(wind=POINTS[wind])
                remarks.append(wn)
                r = rng.random()
                boat = rng.choice(BOATS)
                afloat = [t for t in TRADERS if t[1] != "Unity" or (mi, d) < (11, 24)]
                trader, name, cargo = rng.choice(afloat)
                if kind == "gale":
                    pass
                elif mi in (9, 10, 11) and kind in ("fog", "rain") and rng.random() < 0.5:
                    remarks.append(rng.choice(BIRD_NOTES).format(n=rng.randint(3, 40)))
                elif summer and r < 0.35:
                    remarks.append(rng.choice(SUMMER_NOTES))
                elif r < 0.65:
                    remarks.append(rng.choice(HARBOUR_NOTES).format(
                        boat=boat, trader="%s %s" % (trader, name), cargo=cargo))
                if kind != "gale" and rng.random() < 0.45:
                    remarks.append(rng.choice(CHORES))
            lines += wrap_paragraph(entry, 76, rng, 0)
            lines += wrap_paragraph(lamp + "  " + " ".join(remarks), 76, rng, 0.3,
                                    indent="    ", hang="    ")
            doy += 1
            wd = (wd + 1) % 7
        year_oil += month_oil
        lines += ["", "    %s totals: oil burned %d gal %d pts; nights of fog %d; "
                  "days of gale %d." % (month, month_oil // 8, month_oil % 8,
                                        fog_nights, gales)]
    lines += ["", "", "Year 1911: oil burned in the lamp %d gallons %d pints." %
              (year_oil // 8, year_oil % 8), "",
              "Signed, T. Brennick, principal keeper."]
    write("lighthouse-keepers-log.txt", lines)


# ---------------------------------------------------------------- PUMPMAN.TXT

PUMP_TEXT = """
|                 HARWOOD & PENHALLOW LIMITED, ENGINEERS, WENDLE
|
|                      INSTRUCTIONS FOR THE CARE, OPERATION
|                           AND REPAIR OF THE TYPE DW-3
|                    DEEP WELL PUMP WITH OIL ENGINE DRIVE
|
|                  Supplied to the Parish of Tolvern, Well Close
|                          Works Number 4471, 1948
|
|
|    KEEP THIS BOOK WITH THE PUMP.  A second copy may be had from the
|    makers on quoting the works number stamped on the brass plate of
|    the pump head.

|CONTENTS
|
|    1.  Description of the plant
|    2.  Principal particulars
|    3.  Before starting for the first time
|    4.  Starting and stopping
|    5.  Daily running and the log sheet
|    6.  Lubrication
|    7.  Routine maintenance
|    8.  Winter working and frost precautions
|    9.  Faults and their remedies
|   10.  Withdrawing the pump rods and renewing the bucket leathers
|   11.  The oil engine
|   12.  List of parts
|   13.  Form of log sheet

<FF>

|1.  DESCRIPTION OF THE PLANT

The Type DW-3 pump is a single-acting reciprocating lift pump for deep
wells, designed for continuous service in public water supply. It
consists of three principal parts: the pump head, which stands on the
well cover at ground level; the pump barrel, which is suspended in the
well below the lowest working level of the water; and the line of pump
rods and rising main which connects the two. The pump is driven by a
horizontal oil engine of the cold-starting type through a flat belt, a
countershaft and a pair of spur gears, which together reduce the speed
of the engine to the working speed of the pump.

The working of the pump is simple. On the up-stroke the bucket, a piston
fitted with cup leathers and a non-return valve, lifts the column of
water in the rising main and draws fresh water into the barrel through
the foot valve. On the down-stroke the foot valve closes, the bucket
valve opens, and the bucket passes down through the water ready for the
next stroke. The water is thus lifted in a series of pulses, which are
smoothed by the air vessel on the delivery pipe at the pump head before
the water passes on to the reservoir.

The crank, connecting rod and crosshead at the pump head turn the rotary
motion of the gearing into the straight up-and-down motion of the pump
rods. The crosshead runs between two cast iron guides, and the weight of
the rods and the column of water is partly balanced by a counterweight
on the crank, so that the engine is evenly loaded throughout the stroke.
A heavy flywheel on the countershaft carries the plant over the dead
centres.

A well-designed plant of this kind, properly looked after, will run for
many years with no more attention than regular lubrication, a daily
inspection and the renewal of the bucket leathers at long intervals.
Most of the failures of such pumps that come to the makers' notice are
caused by neglect of lubrication, by running the pump with the well
drawn down below the barrel, or by frost. The attendant is asked to read
this book through before he takes charge of the plant, and to keep it
at the pump house, where it can be consulted when it is needed.

<FF>

|2.  PRINCIPAL PARTICULARS

<SPECS>

The figures for output are for clean water at a total lift of 230 feet,
including friction in the rising main and the delivery pipe to the
reservoir. The output will be somewhat less when the leathers are worn,
and the attendant should note in the log the time taken to fill the
reservoir from a known level, since a gradual increase in this time is
the first sign that the leathers need attention.

<FF>

|3.  BEFORE STARTING FOR THE FIRST TIME

The plant will have been erected and tested by the makers' fitter, who
will hand it over to the attendant in working order. The following
points should nevertheless be checked before the plant is started for
the first time, and again after any long stoppage or any repair that
has disturbed the pump rods or the engine.

(a) See that the well is clear of tools, timber and rubbish, and that
the well cover is bolted down and the inspection door locked.

(b) See that the water level in the well is at least twenty feet above
the top of the barrel. The level can be read on the dip gauge beside
the pump head. Never start the pump with the barrel uncovered; a bucket
that runs dry will burn its leathers in a few minutes.

(c) Fill every lubricator and oil cup on the pump head, the gearing and
the countershaft, as listed in section 6, and see that the oil flows.

(d) Turn the plant over by hand, with the barring bar, through at least
two complete revolutions of the crank, to make sure that nothing is
fouling and that the rods are free in the rising main.

(e) See that the delivery valve to the reservoir is open and that the
air vessel drain cock is shut. Starting against a closed delivery valve
will burst the air vessel or the delivery pipe.

(f) Check the fuel, lubricating oil and cooling water of the engine, as
described in section 11.

<FF>

|4.  STARTING AND STOPPING

To start the plant:

1. Carry out the checks of section 3, items (b), (c) and (e), which are
to be made before every start.

2. Put the belt on the loose pulley of the countershaft by means of the
striking gear, so that the engine can be started without load.

3. Start the engine as described in section 11 and allow it to run
light for five minutes, until it is warm and running evenly.

4. Move the striking gear slowly over, so that the belt passes from the
loose pulley to the fast pulley. The pump will start to work. Do not
move the belt over suddenly, for the shock on the gearing is great.

5. Watch the pressure gauge on the air vessel. It should rise steadily
to the working pressure, about 45 pounds per square inch, within two
minutes. Listen to the pump: a steady, even knock at each stroke is
normal, but a sharp hammer at the top of the stroke shows that the air
vessel is waterlogged and needs charging (section 7).

6. Write the time of starting and the water level in the well in the
log sheet.

To stop the plant:

1. Move the striking gear over to put the belt on the loose pulley.

2. Stop the engine as described in section 11.

3. Write the time of stopping, the water level in the well, and the
level in the reservoir in the log sheet.

4. In frosty weather carry out the precautions of section 8 at once.

<FF>

|5.  DAILY RUNNING AND THE LOG SHEET

The plant is intended to run for a fixed number of hours each day, as
decided by the council's engineer, so as to keep the reservoir filled
without drawing the well down too far. In summer this may mean running
for sixteen hours or more; in winter, when the town uses less water and
the well stands higher, six or eight hours are usually enough.

While the plant is running the attendant should go round it at least
once an hour, feeling each bearing with the back of the hand, looking at
each lubricator, listening to the pump and the gearing, and reading the
gauges. A bearing that is too hot to hold the hand on is running hot and
must be attended to at once. Any unusual noise is a warning; it is far
better to stop the plant and find the cause than to run on and break
something.

The log sheet (section 13) is the attendant's record of the plant and
the council's record of the water supply. It should be filled in at
each start and stop and at each hourly round, and kept in the binder at
the pump house. The makers will be glad to see the log sheets if any
difficulty arises, since the infor-/mation they hold very often shows
the cause of a fault before it becomes serious. A steady fall in the output, a slow rise in
the temperature of a bearing, or an increase in the oil used by the
engine are all things that the log sheet will show and that a hurried
inspection will miss.

<FF>

|6.  LUBRICATION

Lubrication is the most important of the attendant's duties. The table
below gives every point on the plant that needs oil or grease, the kind
of lubricant to use, and how often it is to be attended to. Use only the
oils named, or oils of equal quality from a reputable supplier; the
makers cannot accept responsibility for damage caused by unsuitable oil.

<LUBE>

Oil cups and lubricators should be filled before every start and checked
at every hourly round. Drip feed lubricators should be set to deliver
about six drops a minute when the plant is warm. Grease cups should be
given one full turn every two hours of running and refilled when they
are empty. Wipe away old oil and dirt from around every bearing at least
once a week; grit carried into a bearing by dirty oil is the commonest
cause of wear.

<FF>

|7.  ROUTINE MAINTENANCE

Every week:

- Clean the whole plant, including the engine, with cotton waste and
paraffin, and wipe it dry.

- Check the tightness of every nut on the pump head, the crosshead and
the gearing. Nuts on reciprocating parts work loose in time.

- Check the tension of the driving belt. It should be just tight enough
not to slip when the pump is working at full pressure. A belt that is
too tight wears the bearings of the countershaft.

- Charge the air vessel, if necessary. Stop the plant, shut the delivery
valve, open the air vessel drain cock and let the water run out until
air enters; then shut the cock, open the delivery valve and start again.

Every month:

- Drain the oil from the gear case, flush it with paraffin and refill it
with fresh oil to the level mark.

- Examine the teeth of the spur gears for wear and for pitting.

- Test the foot valve by stopping the plant with the rising main full
and watching the pressure gauge. If the pressure falls by more than ten
pounds in an hour, the foot valve or the bucket valve is leaking.

Every year, or after every 4,000 hours of running:

- Withdraw the pump rods and the bucket, examine the bucket leathers and
the valves, and renew the leathers if they are worn (section 10).

- Examine the crosshead guides, the crank pin and the main bearings, and
take up any wear.

- Have the engine examined by a competent fitter, or by the makers.

- Clean and paint all outside iron work, taking care that no paint gets
into the lubricators.

<FF>

|8.  WINTER WORKING AND FROST PRECAUTIONS

Frost is the enemy of every pump, and the attendant must take special
care in winter. A pipe or a casting that freezes full of water will
burst, and a burst air vessel or pump head may put the town's water
supply out of action for weeks while a new casting is made.

The pump house should be kept above freezing point at all times in
winter. A paraffin stove is supplied for the purpose and should be lit
whenever frost is expected, and left burning all night. The stove must
stand on the iron tray provided and must be kept well clear of the fuel
tank and of the belt.

When the plant is stopped in frosty weather, the following must be
drained at once: the air vessel, by its drain cock; the delivery pipe
between the pump head and the point where it enters the ground, by the
cock at its lowest point; and the cooling water of the engine, by the
drain cock at the bottom of the cylinder jacket, unless the cooling
water contains anti-freeze. The rising main and the barrel are below
ground and will not freeze while there is water in the well.

In very severe weather, such as the winter of 1947, it may be better to
keep the plant running slowly through the night than to stop it, since
water that is moving is much less likely to freeze. The attendant should
consult the council's engineer before doing this, since running at
night will draw the well down further than usual.

After a frost, before starting, see that every drain cock has been shut
again, and turn the plant over by hand to make sure that no ice remains
in the pump head.

<FF>

|9.  FAULTS AND THEIR REMEDIES

The table below lists the faults most often met with in service, their
usual causes, and what should be done. Where the remedy calls for the
dismantling of the pump, refer to section 10, or send for the makers'
fitter.

<FAULTS>

<FF>

|10.  WITHDRAWING THE PUMP RODS AND RENEWING THE BUCKET LEATHERS

This work requires two men and the lifting tackle supplied with the
plant: the sheer legs, the chain block and the two rod clamps. It takes
a full day in a well of this depth, and the water supply must be taken
from the reservoir while it is done, so the council's engineer must be
told in good time.

1. Stop the plant and lock the striking gear in the loose position.
Take off the belt.

2. Turn the crank by hand until the pump rods are at the top of their
stroke. Disconnect the top rod from the crosshead by taking out the
cotter and the gudgeon pin.

3. Erect the sheer legs over the well cover and hang the chain block
from them. Lift the top rod a few inches with the chain block, and put
a rod clamp on it, resting on the well cover.

4. Unscrew the top rod at its first joint, lift it away and lay it on
the trestles. Lower the chain block, take hold of the next rod below the
clamp, lift, clamp again, and unscrew. Repeat until the bucket comes up
into the pump head. There are twenty-two rods, each ten feet long.
Number each rod with chalk as it comes out, so that they are put back in
the same order.

5. Take the bucket out through the pump head. Unscrew the bucket nut and
take off the old leathers. Clean the bucket and the valve and examine
the valve seat; if it is pitted, grind it in with fine grinding paste.

6. Soak the new leathers in clean water for twelve hours before fitting
them. A dry leather is hard and will tear. Fit them with the lips
upwards, tighten the bucket nut and lock it with its split pin.

7. Replace the rods in the reverse order, screwing each joint up tight
and smearing the threads with tallow. Connect the top rod to the
crosshead, and turn the plant over by hand through several revolutions
before starting it.

8. For the first day after new leathers have been fitted, the pump may
give rather less than its usual output, until the leathers have bedded
down. Note the date of renewal in the log.

<FF>

|11.  THE OIL ENGINE

The engine is a single-cylinder horizontal oil engine of 14 brake horse
power at 350 revolutions per minute, burning gas oil or diesel fuel. It
starts from cold by compression ignition, with the help of the starting
handle and the decompression lever, and needs no lamp or blow torch.
Full instructions for the engine are given in the engine makers' own
book, which is supplied with the plant; the following notes cover only
the daily starting and stopping.

To start the engine: open the fuel cock; see that the lubricating oil is
up to the mark and that the cooling water tank is full; lift the
decompression lever; turn the engine by the starting handle until it is
turning freely and the fuel pump has been primed; then, while turning
it as fast as possible, drop the decompression lever. The engine should
fire at once. Remove the starting handle immediately it fires.

To stop the engine: pull the fuel pump stop lever and hold it until the
engine has stopped. Do not stop the engine by shutting the fuel cock,
which lets air into the fuel system and makes the next start difficult.
Close the fuel cock after the engine has stopped.

Fuel should be clean and free of water. The fuel tank has a sediment
trap at the bottom which should be drained of water every week. Water in
the fuel is the usual cause of an engine that starts well and then
stops after a few minutes.

<FF>

|12.  LIST OF PARTS

When ordering spare parts, always quote the works number of the pump
(4471), the part number and the name of the part as given in this list.
Parts marked S are kept in stock by the makers and can be sent by return
of post; others are made to order.

<PARTS>

<FF>

|13.  FORM OF LOG SHEET

The council's printer holds the block for the log sheet. The sheet is
ruled as below, one line to each start, stop or hourly round.

<LOGSHEET>

|                                                  HARWOOD & PENHALLOW LTD
|                                                  Wendle Works
"""

PUMP_SPECS = [
    ("Type of pump", "single-acting bucket lift pump"),
    ("Bore of barrel", "9 inches"),
    ("Stroke", "24 inches"),
    ("Speed of pump", "16 strokes per minute"),
    ("Output (new leathers)", "4,800 gallons per hour"),
    ("Depth of well", "210 feet"),
    ("Depth of barrel below cover", "190 feet"),
    ("Rising main", "6 inch bore, steel"),
    ("Pump rods", "22 of 10 feet, 1 3/4 inch"),
    ("Engine", "14 b.h.p. oil engine"),
    ("Engine speed", "350 revolutions per minute"),
    ("Working pressure", "45 lb per square inch"),
    ("Air vessel capacity", "12 cubic feet"),
    ("Weight of pump head", "1 ton 6 cwt"),
]

PUMP_LUBE = [
    ("Main bearings of crank", "engine oil", "drip feed", "every start"),
    ("Crank pin", "engine oil", "oil cup", "every 2 hours"),
    ("Crosshead guides", "engine oil", "by can", "every 2 hours"),
    ("Gudgeon pin", "grease", "grease cup", "every 2 hours"),
    ("Spur gears", "gear oil", "gear case", "level weekly"),
    ("Countershaft bearings", "engine oil", "ring oilers", "level daily"),
    ("Loose pulley", "grease", "grease cup", "every start"),
    ("Striking gear", "engine oil", "by can", "weekly"),
    ("Flywheel bearing", "engine oil", "ring oiler", "level daily"),
    ("Engine", "see section 11", "", ""),
]

PUMP_FAULTS = [
    ("Pump gives no water", ["Well drawn down below the barrel", "Foot valve stuck open",
                             "Pump rods broken or unscrewed", "Delivery valve shut"],
     ["Stop at once; let the well recover", "Withdraw rods (section 10)",
      "Withdraw rods (section 10)", "Open the delivery valve"]),
    ("Output falls slowly", ["Bucket leathers worn", "Foot valve leaking",
                             "Belt slipping"],
     ["Renew leathers (section 10)", "Test (section 7); grind in seat",
      "Tighten the belt and dress it"]),
    ("Sharp hammer at top of stroke", ["Air vessel waterlogged", "Loose nut on crosshead"],
     ["Charge air vessel (section 7)", "Stop; tighten and lock the nut"]),
    ("Bearing running hot", ["Lubricator empty or choked", "Bearing too tight",
                             "Dirt in the oil"],
     ["Fill or clear; run light to cool", "Ease the bearing cap nuts",
      "Clean out; refill with fresh oil"]),
    ("Knocking in gear case", ["Oil level low", "Gear teeth worn"],
     ["Fill to the level mark", "Send for the fitter"]),
    ("Water milky or muddy", ["Well disturbed by flood water", "Surface water entering"],
     ["Stop; inform the engineer", "Inform the engineer at once"]),
    ("Engine will not start", ["No fuel or fuel cock shut", "Air in the fuel system",
                               "Water in the fuel", "Engine too cold"],
     ["Fill tank; open cock", "Bleed fuel pump and pipes",
      "Drain the sediment trap", "Warm the pump house; see section 8"]),
    ("Engine stops after starting", ["Water in the fuel", "Fuel filter choked"],
     ["Drain the sediment trap", "Clean the filter"]),
    ("Engine smokes black", ["Overloaded", "Injector dirty"],
     ["Check pump for binding", "Clean or change the injector"]),
    ("Pressure gauge flickers", ["Gauge cock open too wide"],
     ["Close the gauge cock until steady"]),
]

PART_GROUPS = [
    ("PUMP HEAD", 100, ["Pump head casting", "Well cover plate", "Cover bolt, 1 inch",
                        "Crosshead", "Crosshead guide, left", "Crosshead guide, right",
                        "Gudgeon pin", "Gudgeon pin cotter", "Connecting rod",
                        "Connecting rod brasses (pair)", "Crank", "Crank pin",
                        "Counterweight", "Counterweight bolt", "Gland, top rod",
                        "Gland packing (per lb)", "Air vessel", "Air vessel drain cock",
                        "Pressure gauge, 0-100 lb", "Gauge cock", "Delivery valve, 6 inch",
                        "Dip gauge, complete", "Dip gauge float", "Inspection door"]),
    ("BARREL, BUCKET AND VALVES", 200, ["Barrel, 9 inch", "Barrel joint ring",
                                        "Bucket body", "Bucket valve", "Bucket valve seat",
                                        "Bucket nut", "Bucket nut split pin",
                                        "Cup leather, 9 inch", "Foot valve, complete",
                                        "Foot valve seat", "Foot valve leather",
                                        "Suction strainer", "Strainer bolts (set)"]),
    ("RODS AND RISING MAIN", 300, ["Pump rod, 10 feet", "Top rod", "Rod coupling",
                                   "Rod guide", "Rising main, 10 feet length",
                                   "Rising main flange joint", "Rising main bolts (set)",
                                   "Rod clamp", "Sheer legs, complete", "Chain block, 2 ton",
                                   "Barring bar"]),
    ("GEARING AND COUNTERSHAFT", 400, ["Spur wheel, 96 teeth", "Spur pinion, 19 teeth",
                                       "Gear case", "Gear case cover", "Gear case gasket",
                                       "Countershaft", "Countershaft bearing",
                                       "Ring oiler", "Fast pulley", "Loose pulley",
                                       "Loose pulley bush", "Flywheel", "Flywheel key",
                                       "Striking gear, complete", "Striking fork",
                                       "Driving belt, 6 inch (per foot)", "Belt fastener"]),
    ("LUBRICATORS AND SUNDRIES", 500, ["Drip feed lubricator", "Oil cup, 1 inch",
                                       "Grease cup, large", "Grease cup, small",
                                       "Oil can, 2 pint", "Paraffin stove", "Stove tray",
                                       "Grinding paste (tin)", "Tallow (per lb)",
                                       "Spanners, set of 8", "Tool box", "Instruction book"]),
]


# how many of a part the plant has, where it is more than one
PARTS_OFF = {"Cover bolt, 1 inch": 12, "Gland packing (per lb)": 2, "Barrel joint ring": 2,
             "Cup leather, 9 inch": 2, "Pump rod, 10 feet": 21, "Rod coupling": 22,
             "Rod guide": 11, "Rising main, 10 feet length": 19,
             "Rising main flange joint": 19, "Rising main bolts (set)": 19, "Rod clamp": 2,
             "Countershaft bearing": 2, "Ring oiler": 2,
             "Driving belt, 6 inch (per foot)": 38, "Drip feed lubricator": 2,
             "Oil cup, 1 inch": 4, "Grease cup, large": 2, "Grease cup, small": 3}


def pump_specs():
    return [tabrow(["    " + k, v], [40]) for k, v in PUMP_SPECS]


def pump_lube():
    rows = [tabrow(["POINT", "LUBRICANT", "HOW", "WHEN"], [32, 48, 64]),
            tabrow(["-----", "---------", "---", "----"], [32, 48, 64])]
    for r in PUMP_LUBE:
        rows.append(tabrow(list(r), [32, 48, 64]).rstrip("\t"))
    return rows


def pump_faults():
    rows = [tabrow(["FAULT", "CAUSE", "REMEDY"], [32, 64]),
            tabrow(["-----", "-----", "------"], [32, 64])]
    for fault, causes, remedies in PUMP_FAULTS:
        rows.append("")
        for i, (c, r) in enumerate(zip(causes, remedies)):
            # the remedy goes on a line of its own under its cause
            rows.append(tabrow([fault if i == 0 else "", "%d. %s" % (i + 1, c)], [32]))
            rows.append(tabrow(["", "", "   " + r], [32, 40]))
    return rows


def pump_parts():
    rng = random.Random(4471)
    rows = [tabrow(["PART", "NAME", "No. OFF", "STOCK"], [8, 48, 56]),
            tabrow(["----", "----", "-------", "-----"], [8, 48, 56])]
    for group, base, names in PART_GROUPS:
        rows += ["", group]
        for i, name in enumerate(names, start=1):
            off = str(PARTS_OFF.get(name, 1))
            stock = "S" if rng.random() < 0.55 else ""
            rows.append(tabrow(["%d" % (base + i), name, off, stock], [8, 48, 56]).rstrip("\t"))
    rows += ["", "Telegrams: Penhallow Wendle.  Telephone: Wendle 27.  "
             "Orders by post to the Spares Department, Wendle Works, quoting works number, "
             "part number and name."]
    return rows


def pump_logsheet():
    cols = ["Date", "Time", "Start", "Stop", "Well", "Res.", "Press.", "Initials"]
    stops = [8, 16, 24, 32, 40, 48, 56]
    rows = [tabrow(cols, stops), tabrow(["", "", "", "", "level", "level", "lb"], stops[:6])]
    rows += [tabrow(["-" * 5] * 8, stops)]
    rows += [tabrow(["....."] * 8, stops) for _ in range(6)]
    return rows


def make_pumpman():
    lines = layout(PUMP_TEXT, width=74, seed=48, hyph=0.5)
    fill = {"<SPECS>": pump_specs(), "<LUBE>": pump_lube(), "<FAULTS>": pump_faults(),
            "<PARTS>": pump_parts(), "<LOGSHEET>": pump_logsheet()}
    out = []
    for l in lines:
        out += fill.get(l.strip(), [l])
    write("PUMPMAN.TXT", out)


# ---------------------------------------------------------------- REPORT.TXT

REPORT_TEXT = """
|                          PARISH OF TOLVERN
|
|              REPORT ON THE WATER SUPPLY OF THE PARISH,
|           WITH OBSERVATIONS ON THE WINTER FLOODS OF 1989-90
|
|                  by Lorna Fetch, Parish Engineer
|            presented to the Parish Council, December 1990

|SUMMARY

The water supply of Tolvern depends on a single deep well in Well
Close, a single pump, a single rising main and a single reservoir. In
the floods of the winter of 1989-90 flood water entered the pump house
and the well, the supply was interrupted for six days, and for a further
three weeks the water had to be boiled before it could be drunk. No one
was made ill, thanks largely to the prompt action of the pump attendant
and the warnings given by the council, but the episode showed clearly
how vulnerable the supply is.

This report describes the present supply, gives an account of the
floods and their effect on it, examines the growth of demand and the
rainfall record, and sets out four possible courses of action. It
recommends that the pump house be protected against flooding at once,
that a second source be developed at Holloway Cross, and that the
council open discussions with the county water authority about a
connection to the county main as a long-term measure.

|1.  INTRODUCTION

The council asked me in March 1990 to report on the water supply of the
parish in the light of the floods of the previous winter, and to advise
on what should be done to prevent a repetition. In preparing this report
I have examined the pump house, the well, the reservoir and the mains,
read the log sheets kept by the pump attendants since 1948, consulted
the records of the council and the county, and walked every stream and
ditch that drains towards Well Close. I have also visited every other
well, spring and pump in the parish of which any record could be found,
and a register of them is given in Appendix A, with such infor-/mation
as could be found about each.

I am grateful to the pump attendant, Mr Hosking, whose log sheets are a
model of their kind; to the staff of the county water authority; to the
Tolvern Free Library, which found for me the history of the supply and
the makers' manual of the pump; and to the many residents who told me
what they remembered of earlier floods.

|2.  THE PRESENT SUPPLY

The deep well in Well Close was sunk in 1901 after the fever of 1893 had
shown that the shallow wells of the lower town were unfit to drink. It
is 210 feet deep, lined with brick for the first 40 feet and unlined
below, and it draws water from a bed of sandstone beneath the slate.
The rest water level stands about 60 feet below the surface in winter
and about 95 feet below in a dry summer. The yield of the well has been
tested three times, in 1901, 1948 and 1976, and each test has shown that
it can supply about 5,000 gallons an hour for sixteen hours a day without
drawing the water below the top of the pump barrel.

The pump is the Type DW-3 deep well pump installed in 1948 by Harwood and
Penhallow of Wendle, driven by a 14 horse power oil engine. It replaced
the original oil-engined pump of 1902, which had run for forty-six years.
The pump of 1948 is in good order for its age, thanks to careful
maintenance; its bucket leathers were last renewed in 1988, and the
engine was overhauled in 1985. Its output, measured this summer, was
4,350 gallons an hour, against 4,800 when new.

The water is pumped through a six-inch rising main to the covered
reservoir on Beacon Hill, which holds 180,000 gallons, and runs down by
gravity to the town through two mains, one serving the upper town and
the other the lower town and the harbour. The mains are for the most part
of cast iron laid between 1902 and 1910, and many of them are badly
corroded; the losses from leakage are estimated at a fifth of all the
water pumped. The water is not treated in any way except by occasional
chlorination of the reservoir after repairs.

The supply has three weaknesses. First, everything depends on one well,
one pump and one rising main, so that a failure of any of them stops the
supply as soon as the reservoir is empty, which in summer takes less than
two days. Secondly, the pump house stands in the lowest corner of Well
Close, close to the stream, and its floor is only three feet above the
normal level of the water in the stream. Thirdly, the reservoir is too
small for the present demand in summer, when the town's population is
more than doubled by visitors.

|3.  THE WINTER FLOODS OF 1989-90

The winter of 1989-90 was the wettest in the parish for at least a
century. Rain fell on every day but four between the 1st of December and
the 10th of February, and the total for those ten weeks was over 24
inches, more than half the normal rainfall of a whole year. The ground
was saturated by the middle of December, and from then on nearly every
heavy fall of rain ran straight off the fields into the streams.

The worst of the floods came on the night of the 3rd to the 4th of
February, when a deep depression crossed the coast with a south-westerly
gale and more than three inches of rain in eighteen hours. The stream
that runs through Well Close rose very quickly after midnight, overflowed
its banks at about two o'clock in the morning, and spread across the
lower part of the close. By four o'clock the water was eighteen inches
deep on the floor of the pump house. It entered the well through the
inspection door in the well cover, which is not watertight, and through
cracks in the brick lining near the surface.

Mr Hosking, who lives in the cottage beside the pump house, had been
watching the stream since the evening. When the water reached the pump
house he stopped the plant, shut the delivery valve to the reservoir so
that no flood water could be pumped into it, and telephoned the clerk to
the council. By the morning the reservoir was still nearly full of clean
water, and the council was able to warn every household, by a leaflet
and by the loud hailer of the fire brigade, that the water should be used
sparingly and boiled before drinking.

The flood fell during the day of the 4th. The pump house was cleaned out,
the engine dried and tested, and the well pumped to waste for three days
until the water ran clear. Samples were taken daily and sent to the
county laboratory. The supply to the reservoir was restored on the 10th,
but the samples continued to show bacteria of the kind that come from
surface water for a further three weeks, and the notice to boil water
was not withdrawn until the 2nd of March.

Elsewhere in the parish the floods did much damage. The lower town was
flooded twice, on the 17th of December and on the 4th of February, when
the creek, held back by a high spring tide and the gale, could not take
the water coming down the valley. The water rose over the quay and into
the houses of Quay Row and the lower end of Fore Street, and the library,
in the Old Harbour Office, had water in its basement store. The harbour
itself suffered little; the breakwater did its work, and no boat was
lost, although several dragged their moorings.

|4.  THE EFFECT ON THE SUPPLY

The floods showed that the supply can be put out of action by water
entering the pump house and the well. The pump itself was not damaged,
but had the water risen another foot it would have reached the engine's
air intake and the electrical switchboard of the pump house lighting,
and the engine might have been wrecked. Mr Hosking's prompt action kept
the reservoir clean; had flood water been pumped into it, the whole
reservoir would have had to be emptied and cleaned, and the town would
have been without a piped supply for perhaps a fortnight.

The episode also showed how the town copes when the supply fails. In
the six days when no water was pumped, the town lived on the contents of
the reservoir, helped by a water bowser lent by the county, which stood
on the quay beside the old Harbour Pump. Many households fetched water
from the old wells and springs, some of which are still in use for
gardens; the samples I took from several of them this summer show that
they are not fit to drink, and the council should consider putting
notices on them.

|5.  DEMAND FOR WATER

The amount of water pumped each year has grown steadily since records
began, as the tables in this section show. The growth has three causes:
the building of new houses in the upper town, the spread of bathrooms and
washing machines in the older houses, and above all the growth of the
summer trade. In August the town now uses nearly three times as much
water as in February.

<DEMAND>

If the growth of the last twenty years continues, the well will be
unable to meet the demand of an August week within about ten years, and
the reservoir is already too small to carry the town through a hot
weekend without running the pump through the night.

|6.  RAINFALL

Rainfall has been measured at Well Close since 1949 by the pump
attendants, with a standard gauge set up in the close by the county. The
full record for the last twenty years is given in Appendix B. The
average rainfall for the whole period is about 44 inches a year, of which
more than half falls in the five months from October to February. There
is no sign of any steady change in the total, but the record holds both
the driest summer, that of 1976, and the wettest winter, that of 1989-90,
within fifteen years of each other.

|7.  QUALITY OF THE WATER

In normal times the water of the deep well is clear, hard and of good
quality. It has never shown bacteria except after floods or repairs, and
its chemical quality has hardly changed since the first analysis of
1901. The table below compares that analysis with the average of the
samples taken this summer, in parts per million.

<QUALITY>

|8.  POSSIBLE COURSES OF ACTION

I have considered four courses of action, which are not exclusive of one
another.

(a) Flood protection at Well Close. A low wall of concrete blocks around
the pump house, with a watertight door, and a new watertight cover on the
well with its top raised two feet above the present ground level, would
keep out a flood at least two feet deeper than that of February. The work
could be done in one summer at modest cost and without interrupting the
supply.

(b) A second source at Holloway Cross. The spring at Holloway Cross, a
well-/known landmark a mile to the north of the town, was used as an emergency supply in the
great winter of 1881 and in several later frosts. It rises from the same
sandstone as the deep well, on higher ground well away from any stream,
and its flow, measured this summer, was about 1,500 gallons an hour. A
borehole beside it would probably give more. A small electric pump and a
main to the reservoir would give the town a second source, so that the
supply would no longer depend on one well.

(c) A larger reservoir. A second reservoir beside the first on Beacon
Hill, of the same size, would double the storage and would carry the
town through a failure of the pump lasting four days even in summer.

(d) Connection to the county main. The county's trunk main passes within
four miles of the parish at Wendle. A connection would give Tolvern a
supply that did not depend on any local source, but it would be very
costly, and the county water authority has not yet said whether it would
be willing to make it.

|9.  COSTS

The costs given below are estimates at present prices and include the
engineer's fees and a sum for contingencies. They are intended only to
show the scale of each course of action.

<COSTS>

|10.  RECOMMENDATIONS

1. That the flood protection of the pump house and well described in
section 8 (a) be carried out in the summer of 1991, before the next
winter.

2. That a trial borehole be sunk at Holloway Cross, and if it proves a
good yield, that a pump and a main to the reservoir be installed.

3. That the council begin at once a programme of renewing the oldest and
leakiest lengths of the cast iron mains, beginning with the lower town.

4. That the council open discussions with the county water authority
about a connection to the county main, and about the transfer of the
supply to the authority.

5. That notices be placed on all the old wells and springs in the parish
that are still accessible, warning that the water is not fit to drink.

6. That the log sheets of the pump, which are the only complete record of
the supply, be deposited for safe keeping with the Tolvern Free Library.

|                                                      Lorna Fetch
|                                                      Parish Engineer

|APPENDIX A.  REGISTER OF WELLS, SPRINGS AND PUMPS IN THE PARISH

The register lists every source of water in the parish of which I could
find a record or a trace. The numbers are those of the map kept with the
council's copy of this report. Depths are in feet below the surface;
"dry" means that no water was found at the time of my visit.

<REGISTER>

|APPENDIX B.  RAINFALL AT WELL CLOSE, 1970-1989

Monthly totals in inches, from the attendants' records.

<RAINFALL>

|APPENDIX C.  STOPPAGES OF THE PUMP, 1948-1990

Every stoppage of the pump other than the ordinary daily stop, as it is
recorded in the log sheets. Stoppages for routine maintenance are
included when they lasted more than one day.

<STOPPAGES>
"""

PLACES = ["Saltcote Farm", "Barrow Lane", "Chapel Street", "Quay Row", "Fore Street",
          "Holloway Cross", "Beacon Hill Farm", "the Old Rectory", "Mill House",
          "Gull Point cottage", "Skerrow Lane", "Church Town", "Trewin's Yard",
          "the school", "Well Close Cottage", "Penrose Terrace", "Kitto's Court",
          "the Ship Inn", "Lower Saltcote", "Hendra Farm", "Polglaze Farm",
          "the station yard", "Vosper's Row", "Higher Town", "Boswednan",
          "Trenoweth", "the chapel", "Marsh Lane", "the fish quay", "Rowe's Meadow"]
KINDS = ["dug well", "dug well", "dug well", "spring", "street pump", "hand pump over well",
         "spring", "borehole"]
STATES = ["in use for gardens", "in use for cattle", "disused, covered", "disused, open",
          "filled in", "in use for washing cars", "disused, pump removed", "in use, by one house"]
PUMP_REMARKS = [
    "Iron pump, made in Wendle, handle missing.",
    "Pump in working order, kept by the neighbours.",
    "A lead pipe carries the water to the house; the owner was advised to replace it.",
]
REG_REMARKS = [
    "Water clear but shows coliform bacteria; not fit to drink.",
    "Brick lined; cover of slate slabs in poor repair.",
    "Level rose to within two feet of the top in February 1990.",
    "Said by the owner never to have failed, even in 1976.",
    "Flooded by surface water in December 1989 and February 1990.",
    "Close to a septic tank; should be sealed.",
    "Used as the emergency supply of the lower town in the great winter of 1881.",
    "Dry in summer; water only from November to April.",
    "Marked on the map of 1841 as a public well.",
    "Shown on the plans of 1901 as closed by order of the medical officer.",
    "Sampled in 1893 during the fever; found to be grossly polluted.",
    "The spring runs all the year into a stone trough beside the lane.",
    "Water hard and slightly salty; probably reached by the tide.",
    "Overgrown; found only with the help of the owner.",
    "Used by the harbour boats for water before the hydrant was put in.",
]


def report_demand(rng):
    rows = ["    Year      Water pumped     Average per day    Highest week",
            "              (millions of     (thousands of      (thousands of",
            "               gallons)         gallons)           gallons)",
            ""]
    total = 21.0
    for year in range(1950, 1990, 2):
        total *= 1.0 + rng.uniform(0.012, 0.035)
        peak = total / 52 * rng.uniform(2.1, 2.7) * 1000
        rows.append("    %d      %6.1f           %6.1f             %6.0f"
                    % (year, total, total * 1000 / 365, peak))
    return rows


def report_quality():
    rows = ["                                   1901        1990",
            "    Total hardness                 210         225",
            "    Chloride                        28          34",
            "    Nitrate (as nitrogen)           0.5         2.1",
            "    Iron                            0.1         0.1",
            "    Colour                         none        none",
            "    Bacteria (normal times)        none        none"]
    return rows


def report_costs():
    rows = ["    (a)  Flood protection at Well Close            18,500",
            "    (b)  Borehole, pump and main, Holloway Cross  112,000",
            "    (c)  Second reservoir on Beacon Hill            96,000",
            "    (d)  Connection to the county main            640,000",
            "         Renewal of mains, first five years        75,000"]
    return ["    Course of action                            Cost in pounds", ""] + rows


def report_register(rng):
    rows = []
    for n, place in enumerate(PLACES, start=1):
        kind = rng.choice(KINDS)
        feet = rng.randint(60, 140) if kind == "borehole" else rng.randint(8, 45)
        depth = "" if kind == "spring" else "%d feet" % feet
        state = rng.choice(STATES)
        level = "dry" if rng.random() < 0.15 else "%d feet" % rng.randint(2, feet - 3)
        head = "A%02d  %s, %s" % (n, place[0].upper() + place[1:], kind)
        rows.append(head)
        rows.append("     Depth: %s.  Water level: %s.  State: %s."
                    % (depth or "(spring)", level if kind != "spring" else "running", state))
        pool = REG_REMARKS + (PUMP_REMARKS if "pump" in kind else [])
        picked = rng.sample(pool, rng.randint(1, 3))
        rows += wrap_paragraph(" ".join(picked), 74, rng, 0.3, indent="     ", hang="     ")
        rows.append("")
    return rows


def report_rainfall(rng):
    mons = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
    normal = [5.1, 3.9, 3.6, 2.6, 2.4, 2.2, 2.3, 2.9, 3.2, 4.6, 5.0, 5.6]
    rows = []
    for year in range(1970, 1990):
        vals = [max(0.2, m * rng.uniform(0.45, 1.6)) for m in normal]
        if year == 1976:
            vals = [v * (0.35 if 4 <= i <= 7 else 0.9) for i, v in enumerate(vals)]
        if year == 1989:
            vals[11] = 9.8
        rows.append("%d   %s" % (year, " ".join("%4.1f" % v for v in vals[:6])))
        rows.append("       %s    Year %5.1f" % (" ".join("%4.1f" % v for v in vals[6:]), sum(vals)))
    head = ["       " + " ".join("%4s" % m for m in mons[:6]),
            "       " + " ".join("%4s" % m for m in mons[6:]), ""]
    return head + rows + ["", "January 1990, for comparison: 10.6 inches; February 1990: 8.9 inches."]


def report_stoppages(rng):
    causes = [
        "belt broken; new belt fitted", "crank pin bearing ran hot; brasses remetalled",
        "foot valve leaking; rods withdrawn and valve ground in",
        "frost; delivery pipe burst at the pump head",
        "fuel supply failed; water in the fuel", "gear case cracked; new cover fitted",
        "rising main joint leaking; rods and main withdrawn",
        "well drawn down in drought; pump rested",
        "air vessel burst in frost; new vessel fitted",
        "repairs to the reservoir roof; pump stopped while the reservoir was empty",
    ]
    rows = []
    fixed = {1985: (3, "engine overhauled by the makers' fitter", 4),
             1988: (6, "bucket leathers renewed", 1)}
    year = 1948
    while year < 1990:
        year += rng.randint(1, 2)
        for y in sorted(fixed):
            if y < year:
                month, cause, days = fixed.pop(y)
                rows += wrap_paragraph("%s %d.  %s; %d days." % (
                    MONTHS[month - 1][0][:3], y, cause[0].upper() + cause[1:], days),
                    74, rng, 0, indent="    ", hang="              ")
        if year >= 1990:
            break
        month = rng.randint(1, 12)
        cause = rng.choice(causes)
        if "frost" in cause and month not in (1, 2, 12):
            month = rng.choice([1, 2, 12])
        if "drought" in cause:
            month = rng.choice([7, 8, 9])
        days = rng.randint(1, 4)
        if year in fixed:
            month, cause, days = fixed.pop(year)
        rows += wrap_paragraph("%s %d.  %s; %d day%s." % (MONTHS[month - 1][0][:3], year,
                               cause[0].upper() + cause[1:], days, "s" if days > 1 else ""),
                               74, rng, 0, indent="    ", hang="              ")
    rows += ["    Feb 1990.  Flood water in the pump house and the well; 6 days,",
             "              and notice to boil water for a further 3 weeks."]
    return rows


def make_report():
    rng = random.Random(1990)
    lines = layout(REPORT_TEXT, width=74, seed=1990, hyph=0.5)
    fill = {"<DEMAND>": report_demand(rng), "<QUALITY>": report_quality(),
            "<COSTS>": report_costs(), "<REGISTER>": report_register(rng),
            "<RAINFALL>": report_rainfall(rng), "<STOPPAGES>": report_stoppages(rng)}
    out = []
    for l in lines:
        out += fill.get(l.strip(), [l])
    write("REPORT.TXT", out)



def main():
    make_birds()
    make_catalog()
    make_diary()
    make_glossary()
    make_harbour()
    make_letters()
    make_log()
    make_minutes()
    make_poems()
    make_pumpman()
    make_recipes()
    make_report()
    make_tides()


if __name__ == "__main__":
    main()
