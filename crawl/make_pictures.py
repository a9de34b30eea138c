#!/usr/bin/env python3
# Draws CRAWL1's pictures as text art: python3 crawl/make_pictures.py crawl/art
import math, os, sys
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
def grid(w,h): return [['.']*w for _ in range(h)]
def put(g,x,y,c):
    if 0<=y<len(g) and 0<=x<len(g[0]): g[y][x]=c
def disc(g,cx,cy,rx,ry,c):
    for y in range(len(g)):
        for x in range(len(g[0])):
            if ((x+0.5-cx)/rx)**2+((y+0.5-cy)/ry)**2<=1: g[y][x]=c
def ring(g,cx,cy,rx,ry,c,t=1.0):
    for y in range(len(g)):
        for x in range(len(g[0])):
            d=((x+0.5-cx)/rx)**2+((y+0.5-cy)/ry)**2
            di=((x+0.5-cx)/(rx-t))**2+((y+0.5-cy)/(ry-t))**2
            if d<=1 and di>1: g[y][x]=c
def line(g,x0,y0,x1,y1,c):
    n=max(abs(x1-x0),abs(y1-y0))
    for i in range(n+1):
        put(g,round(x0+(x1-x0)*i/max(n,1)),round(y0+(y1-y0)*i/max(n,1)),c)
def rect(g,x0,y0,x1,y1,c):
    for y in range(y0,y1+1):
        for x in range(x0,x1+1): put(g,x,y,c)
def save(name,g):
    with open(os.path.join(out,name+'.txt'),'w') as f:
        for row in g: f.write(''.join(row)+'\n')
def mirror(g): return [list(reversed(r)) for r in g]
def transpose_down(g):  # facing right -> facing down
    w,h=len(g[0]),len(g)
    t=grid(h,w)
    for y in range(h):
        for x in range(w): t[x][h-1-y]=g[y][x]
    return t

W=H=22
# Segments: a round body part with two feet; the letter goes in the 8x8 middle (7..14, 6..13).
def segment(filled):
    g=grid(W,H)
    rect(g,5,18,7,21,'m'); rect(g,14,18,16,21,'m')    # feet
    if filled:
        disc(g,11,10,10.5,10,'c')
        ring(g,11,10,10.5,10,'w',1.2)
    else:
        ring(g,11,10,10.5,10,'c',2.2)
    return g
save('segment1',segment(True))
save('segment2',segment(False))

# The head, facing right: a magenta face with a big eye, a smile and two antennae.
def head(dx=0, frown=False):
    g=grid(W,H)
    cx,cy=11+dx,12
    disc(g,cx,cy,9.5,9.5,'m')
    # antennae
    line(g,cx-3,4,cx-5,0,'m'); line(g,cx+2,4,cx+4,0,'m')
    rect(g,cx-6,0,cx-5,1,'w'); rect(g,cx+4,0,cx+5,1,'w')
    # eye
    disc(g,cx+3.5,cy-3,3,3,'w'); rect(g,int(cx+4),int(cy-4),int(cx+5),int(cy-3),'.')
    # cheek
    if not frown:
        for x,y in [(cx+1,cy+3),(cx+2,cy+4),(cx+3,cy+5),(cx+4,cy+5),(cx+5,cy+5),(cx+6,cy+4),(cx+7,cy+3)]: put(g,int(x),y,'w')
    else:
        for x,y in [(cx+1,cy+6),(cx+2,cy+5),(cx+3,cy+4),(cx+4,cy+4),(cx+5,cy+4),(cx+6,cy+5),(cx+7,cy+6)]: put(g,int(x),y,'w')
    # feet
    rect(g,cx-5,cy+8,cx-3,21,'m')
    return g
heads=[head(0),head(-2,True),head(2,True)]
for i,g in enumerate(heads,1): save('headr%d'%i,g)
for i,g in enumerate(heads,1): save('headl%d'%i,mirror(g))
# Facing down, turning from the upper row to the lower one.
g=grid(W,H)
disc(g,11,11,9.5,9.5,'m')
line(g,7,3,4,0,'m'); line(g,15,3,18,0,'m'); rect(g,3,0,4,1,'w'); rect(g,17,0,18,1,'w')
disc(g,7,9,2.6,2.6,'w'); disc(g,15,9,2.6,2.6,'w'); put(g,7,10,'.'); put(g,15,10,'.')
for x,y in [(8,15),(9,16),(10,16),(11,16),(12,16),(13,16),(14,15)]: put(g,x,y,'w')
save('headdown',g)

# The cocoon: a white spindle with cyan bands hanging from a thread; then split open and empty.
CW,CH=24,44
def cocoon(open_):
    g=grid(CW,CH)
    line(g,12,0,12,5,'w')
    disc(g,12,24,9.5,18,'w')
    for y in (12,18,24,30,36):
        for x in range(CW):
            if g[y][x]=='w': g[y][x]='c'
    if open_:
        # the top torn open: the inside shows, jagged edge
        for y in range(6,22):
            for x in range(CW):
                if g[y][x] in 'wc' and y < 20 - (2 if x%4<2 else 0): g[y][x]='.'
        ring(g,12,24,9.5,18,'m',1.0)
        for y in range(0,6): put(g,12,y,'w')
        for y in range(6,22):
            for x in range(CW):
                if g[y][x]=='m' and y<18: g[y][x]='.'
    return g
save('cocoon1',cocoon(False))
save('cocoon2',cocoon(True))

# The butterfly seen from above: wings open, then raised (narrow).
BW,BH=32,24
def butterfly(spread):
    g=grid(BW,BH)
    cx=16
    for side in (-1,1):
        ux=cx+side*(1+7*spread); lx=cx+side*(1+5*spread)
        disc(g,ux,8,7*spread+0.6,7,'m')
        disc(g,lx,17,5*spread+0.6,5,'c')
        if spread>0.6:
            disc(g,ux+side*1,7,2.2,2.2,'w')
            disc(g,lx,17,1.6,1.6,'w')
    rect(g,15,5,16,21,'w')   # body
    line(g,15,5,12,0,'w'); line(g,16,5,19,0,'w')
    return g
save('butterfly1',butterfly(1.0))
save('butterfly2',butterfly(0.45))

# The title's caterpillar: four segments behind a head, each segment overlapping the one before.
TW=4*16+22
t=grid(TW,H)
seg=segment(True)
for i in range(4):
    for y in range(H):
        for x in range(W):
            if seg[y][x]!='.': t[y][x+16*i]=seg[y][x]
hd=heads[0]
for y in range(H):
    for x in range(W):
        if hd[y][x]!='.': t[y][x+64]=hd[y][x]
save('title',t)
