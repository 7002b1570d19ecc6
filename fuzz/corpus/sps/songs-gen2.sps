<?xml version="1.0" encoding="UTF-8"?>
<spSongBook version="2.0">
 <SongBook title="Гимны"/>
 <Song id="1"><title>А</title><song_text>Куплет 1
строка</song_text></Song>
</spSongBook>
